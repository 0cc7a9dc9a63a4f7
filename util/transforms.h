// Text transforms: blanks removed, ROT13, the time of day as text, zero-padded numbers and
// a percentage.
#pragma once

#include <cstdint>

#include "platform/text/text.h"

Text RemoveSpaces(const Text& s);  // without any blank (20h)

// Letters moved 13 places in the alphabet, in both cases; everything else unchanged.
// Applied twice it gives the text back.
Text Rot13(const Text& s);

// The time of day in the 12-hour form: hours right-aligned in 2 characters, minutes and
// seconds with 2 digits, the country's time separator between them, then "a" or "p".
// 0:10 after midnight is " 0:10:00a", noon "12:00:00p".
Text TimeText(char separator);                                     // the clock's time now
Text TimeText(int hours, int minutes, int seconds, char separator);  // a given time (hours 0..23)

// IntToStr(number) with "0" in front up to width characters (in front of a "-" too).
Text ZeroPad(std::int32_t number, int width);

// part / total x 100 with the fraction dropped; 0 when total is 0.
std::int16_t Percentage(int part, int total);
