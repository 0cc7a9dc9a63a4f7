// The screen kit's start-up and the hardware cursor.
#pragma once

#include <cstdint>

// Where the adapter's video memory lies, as the machine's equipment word tells: B000h for a
// monochrome adapter, B800h otherwise.
std::uint16_t VideoSegment();
// The shape the cursor gets when it is shown (start scan line high, end scan line low): the
// one found at start-up, then the line editor's. The run makes it at start-up and lends it
// to what shows the cursor.
struct CursorRecord {
    std::uint16_t CursorShape = 0;
};

constexpr std::uint16_t kInsertShape = 0x0707;
constexpr std::uint16_t kOverwriteShape = 0x0307;
constexpr std::uint16_t kMonochromeShownShape = 0x0B0C;
constexpr std::uint16_t kHiddenShape = 0x2000;
constexpr std::uint16_t kMonochromeHiddenShape = 0x0000;

// The shape the BIOS has at start-up.
CursorRecord InitCursorShape();
void ShowCursor(const CursorRecord& cursor);
void HideCursor();
// Returns the previous CursorShape.
std::uint16_t SetCursorShape(CursorRecord& cursor, std::uint16_t shape);
void InsertCursor(CursorRecord& cursor);
void OverwriteCursor(CursorRecord& cursor);
