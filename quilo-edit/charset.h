// The charsets a mail reader's editor file comes in, and their conversion to and from code
// page 437, the form of every file the pop-up reads.
#pragma once

#include <string>
#include <string_view>

enum class Charset { kUtf8, kLatin1, kCp437 };

// "UTF-8", "LATIN1" or "CP437", in any letter case ("UTF8", "ISO-8859-1", "LATIN-1", "437"
// too). False for any other name.
bool CharsetNamed(std::string_view name, Charset& charset);

// The charset of the locale in the environment (LC_ALL, else LC_CTYPE, else LANG): its
// codeset when it names one of the three, UTF-8 otherwise.
Charset LocaleCharset();

// Text in charset to code page 437. A character that code page 437 lacks becomes its closest
// letter (a for ā, O for Œ, ' for ’), else "?"; each one adds 1 to approximated, and so does
// a broken UTF-8 sequence. ASCII, control characters included, stays as it is.
std::string ToCp437(std::string_view text, Charset charset, long& approximated);

// Code page 437 to text in charset. Into Latin-1, a character that Latin-1 lacks (a box line,
// a Greek letter) becomes "?" and adds 1 to approximated. Text that came from ToCp437
// without an approximation comes back byte for byte.
std::string FromCp437(std::string_view cp437, Charset charset, long& approximated);
