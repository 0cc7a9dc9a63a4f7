// The charset of a reply, and its text to and from code page 437, the form of every file the
// pop-up reads. A charset is named as the C library's iconv names it ("UTF-8", "ISO-8859-1",
// "CP437", ...).
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The iconv name of a charset as a user or a mail reader writes it: "UTF-8"/"UTF8",
// "Latin-1"/"LATIN1"/"ISO-8859-1", "CP437"/"IBM437"/"437" in any letter case, or any other
// name the C library converts. False for a name it does not know.
bool CharsetNamed(std::string_view name, std::string& charset);

// The codeset of the locale in the environment (LC_ALL, else LC_CTYPE, else LANG) when the C
// library knows it, else UTF-8.
std::string LocaleCharset();

// Reply text for the pop-up's eyes, in code page 437: a character that code page 437 lacks
// becomes its closest form or "?", and no byte of it is an end-of-file mark. The reply itself
// never takes this text back.
std::string ToCp437(std::string_view text, const std::string& charset);

// Text of the pop-up (a tagline, a macro's value) into the reply's charset. Code page 437 is
// read as the screen shows it, so a control-range byte (14h of a look-alike N) is its glyph.
// A character the charset lacks becomes its closest form, else "?", and is added to
// approximated (UTF-8), once.
std::string FromCp437(std::string_view cp437, const std::string& charset, std::vector<std::string>& approximated);
