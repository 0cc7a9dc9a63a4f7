// Frames, captions, framed windows and shadows.
#pragma once

#include <array>
#include <cstdint>

#include "platform/text/text.h"

// Per style: top-left, top-right, bottom-left, bottom-right, horizontal, vertical, left
// caption bracket, right caption bracket.
using FrameCharacters = std::array<std::uint8_t, 8>;
extern const std::array<FrameCharacters, 5> FrameStyles;

// Where a shadow falls and its colour; every window of the programs casts the default one.
struct ShadowForm {
    std::uint8_t style = 2;  // 1 lower left, 2 lower right, 3 upper left, 4 upper right
    std::uint8_t attr = 8;
};

// Where a caption goes: the top line, the bottom line; any other value puts none.
constexpr int kCaptionTop = 0;
constexpr int kCaptionBottom = 1;

enum class ShadowWidth { kNarrow, kWide };

// A style above 4 counts as style 1.
void DrawFrame(int x1, int y1, int x2, int y2, std::uint8_t attr, int style);
void FrameCaption(const Text& text, std::uint8_t fg, int where, int x1, int y1, int x2, int y2,
                  std::uint8_t attr, int style);
void DrawFramedWindow(const Text& title, std::uint8_t fg, int where, int x1, int y1, int x2,
                      int y2, std::uint8_t attr, int style);
void DrawShadow(int x1, int y1, int x2, int y2, ShadowWidth wide, ShadowForm form = {});
