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

// Gives the next byte when it continues a UTF-8 character (80h..BFh) and takes it; otherwise
// -1, and the byte stays where it is (or there is none).
using Utf8Continuation = int (*)(void* context);
// The code page 437 byte of the UTF-8 character that begins with lead: "?" for a sequence
// that is broken, overlong, a surrogate or beyond U+10FFFF, or whose character the code page
// lacks. The one decoder of typed and read text: the keyboard's and the console's.
unsigned char Utf8CharacterToCp437(unsigned char lead, Utf8Continuation continuation,
                                   void* context);
// The same decoding to the code point, for conversions that treat a character the code
// page lacks in their own way; false for a broken sequence.
bool Utf8CharacterToUnicode(unsigned char lead, Utf8Continuation continuation, void* context,
                            char32_t& code_point);
// The character of a text that begins at utf8[at], at moved past it (and past the broken
// sequence when false).
bool DecodeUtf8(std::string_view utf8, std::size_t& at, char32_t& code_point);
// Appends the code point in UTF-8.
void AppendUtf8(std::string& out, char32_t code_point);
