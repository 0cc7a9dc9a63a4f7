// Code page 437 and Unicode.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The Unicode code point of every code page 437 byte, the control range included
// (01h is ☺, 14h is ¶, 18h..1Bh are arrows, 1Fh is ▼, FEh is ■); 00h is a blank.
extern const char32_t kCp437ToUnicode[256];

std::string Cp437ToUtf8(std::string_view cp437);
// Unmappable characters and broken sequences become "?". Plain ASCII maps to itself.
std::string Utf8ToCp437(std::string_view utf8);
// One code point to its byte, or '?' when code page 437 has none.
unsigned char UnicodeToCp437(char32_t code_point);
