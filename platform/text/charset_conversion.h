// Text from one charset into another, through the C library's iconv.
#pragma once

#include <string>
#include <string_view>

// Whether the C library converts from and to the charset of this name.
bool CharsetKnown(const std::string& name);

// Whether text is valid in the charset: every byte sequence a character of it.
bool ValidInCharset(std::string_view text, const std::string& charset);

// text in charset from, put into charset to. A character that `to` lacks becomes its closest
// form where the C library knows one ("a" for "ā", "EUR" for "€"), else "?", and adds 1 to
// approximated. False, with out untouched, when text is not valid in `from` or a charset is
// unknown.
bool ConvertCharset(std::string_view text, const std::string& from, const std::string& to, std::string& out,
                    long& approximated);
