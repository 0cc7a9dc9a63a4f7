// A list of names with a bar in the area x1..x2, y1..y2, as the file chooser shows it: each
// row shows row_text of a name, W = x2 - x1 cells wide; Enter takes the name under the bar,
// Tab and Esc take none.
#pragma once

#include <cstdint>
#include <span>

#include "platform/text/text.h"

// The 1-based index of the chosen name, or -1.
using ListRowText = Text (*)(const Text& name, int width);
int ChooseFromList(std::span<const Text> names, ListRowText row_text, int x1, int y1, int x2,
                   int y2, std::uint8_t attr, std::uint8_t barAttr);
