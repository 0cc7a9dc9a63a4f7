// Text as the mail readers write their settings and headers: blanks around a word do not
// count, and neither does the case of a name.
#pragma once

#include <string_view>

// Without the blanks and tabs in front, and the blanks, tabs and CR behind.
std::string_view Trimmed(std::string_view text);

// The same text, a..z and A..Z taken as one.
bool SameLetters(std::string_view a, std::string_view b);
