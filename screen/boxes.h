// The two ready-made boxes. Each saves the screen under it and restores it when it closes.
#pragma once

#include <cstdint>

#include "platform/text/text.h"

// A framed box titled "Error" with "Press any key" on its bottom line; a "|" in text splits
// it into two centred rows. Waits for a key. The columns are those of the 80 x 25 screen: a
// wider one centres its 80 columns, as it does the picker's window.
void MessageBox(const Text& text, int x1, int y1, int x2, int y2, std::uint8_t attr);

constexpr int kAnswerEsc = 0;
constexpr int kAnswerYes = 1;
constexpr int kAnswerNo = 2;
// The question as the title, "Yes" and "No" below it; the callers make it four rows high.
int YesNoBox(const Text& question, int x1, int y1, int x2, int y2, std::uint8_t attr,
             std::uint8_t barAttr);
