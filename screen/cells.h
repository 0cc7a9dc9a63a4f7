// Cell output straight into the video buffer. Coordinates are 1-based screen cells; nothing
// is clipped, so a text that runs past the end of a row goes on at the start of the next.
#pragma once

#include <cstdint>

#include "platform/pc/video.h"
#include "platform/text/text.h"

// Its foreground colours the highlighted parts of texts, but in a caption (the frame's colour).
constexpr std::uint8_t kHighlightAttr = 14;

void WriteAt(const Text& text, int x, int y, std::uint8_t attr);
// Each "~" switches highlighting on or off and takes no cell.
void WriteHighlighted(const Text& text, int x, int y, std::uint8_t attr,
                      std::uint8_t highlight_attr = kHighlightAttr);
// The "~" of text: characters that WriteHighlighted writes into no cell.
int HighlightSwitches(const Text& text);
void WriteCentred(const Text& text, int x1, int x2, int y, std::uint8_t attr,
                  std::uint8_t highlight_attr = kHighlightAttr);
// Downwards from (x, y), one character per row, nothing below the screen's last row.
void WriteVertical(const Text& text, int x, int y, std::uint8_t attr);
void ClearRect(int x1, int y1, int x2, int y2, std::uint8_t attr);
VideoCell ReadCell(int x, int y);

// Steps of PaintAttr: along the row and down the column.
constexpr int kStepAlongRow = 2;
int StepDownColumn();  // a row of the screen's width
// Replaces the attribute bytes of count cells from (x, y), step bytes apart; characters stay.
void PaintAttr(std::uint8_t attr, int x, int y, int count, int step);
