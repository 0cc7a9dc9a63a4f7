// How a cursor that a program hid is shown again without changing how the user had it.
#pragma once

#include <string>
#include <string_view>

// The sequence that undoes hide exactly: where hide only resets one DEC private mode
// (ESC [ ? n l, as "\x1b[?25l"), setting that mode again; a cursor's blinking and shape,
// which the terminal's "normal cursor" sequence may also reset, stay as they were.
// Otherwise normal, the terminal's own way back to a normal cursor.
std::string ShowAfterHide(std::string_view hide, std::string_view normal);
