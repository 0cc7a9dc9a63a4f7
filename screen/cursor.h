// The screen kit's start-up and the hardware cursor.
#pragma once

#include <cstdint>

// Where the adapter's video memory lies, as the machine's equipment word tells: B000h for a
// monochrome adapter, B800h otherwise.
std::uint16_t VideoSegment();
// The shape the cursor gets when it is shown: start scan line high, end scan line low.
extern std::uint16_t CursorShape;

constexpr std::uint16_t kInsertShape = 0x0707;
constexpr std::uint16_t kOverwriteShape = 0x0307;
constexpr std::uint16_t kMonochromeShownShape = 0x0B0C;
constexpr std::uint16_t kHiddenShape = 0x2000;
constexpr std::uint16_t kMonochromeHiddenShape = 0x0000;

void InitCursorShape();
void ShowCursor();
void HideCursor();
// Returns the previous CursorShape.
std::uint16_t SetCursorShape(std::uint16_t shape);
void InsertCursor();
void OverwriteCursor();
