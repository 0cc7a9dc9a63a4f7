// The file chooser: the plain files that match a pattern, in a framed list with a bar.
#pragma once

#include <cstdint>

#include "platform/text/text.h"

constexpr int kMaxChooserNames = 399;

// The chosen file's name (without directory), or the empty text after Esc or Tab. x1..y2 are
// the frame's corners; the screen under the window is restored.
Text ChooseFile(const Text& pattern, int x1, int y1, int x2, int y2, std::uint8_t attr,
                std::uint8_t barAttr);
