// Text broken into rows of a terminal's width, for lines that must be read whole however
// narrow the terminal is.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The text in rows of at most width characters (one byte, one column: code page 437), broken
// at blanks; the blanks at a break are dropped. A word longer than a row fills rows of its
// own. A width below 1 counts as 1.
std::vector<std::string> WrapToWidth(std::string_view text, int width);
