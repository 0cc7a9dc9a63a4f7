#include "screen/cursor.h"

#include "platform/pc/video.h"

namespace {

constexpr std::uint8_t kMonochromeMode = 7;
// Equipment word bits 4..5: the initial video mode; 11b is 80-column monochrome.
constexpr std::uint16_t kInitialModeBits = 0x0030;

bool Monochrome() { return Bios.video_mode == kMonochromeMode; }

}  // namespace

std::uint16_t VideoSegment() {
    return (Bios.equipment_word & kInitialModeBits) == kInitialModeBits ? kMonochromeSegment : kColourSegment;
}

CursorRecord InitCursorShape() { return CursorRecord{Bios.cursor_shape}; }

void ShowCursor(const CursorRecord& cursor) {
    BiosSetCursorShape(Monochrome() ? kMonochromeShownShape : cursor.CursorShape);
}

void HideCursor() { BiosSetCursorShape(Monochrome() ? kMonochromeHiddenShape : kHiddenShape); }

std::uint16_t SetCursorShape(CursorRecord& cursor, std::uint16_t shape) {
    std::uint16_t previous = cursor.CursorShape;
    // The monochrome mode keeps no shape of its own: ShowCursor uses its fixed one there.
    cursor.CursorShape = Monochrome() ? 0 : shape;
    return previous;
}

void InsertCursor(CursorRecord& cursor) {
    SetCursorShape(cursor, kInsertShape);
    ShowCursor(cursor);
}

void OverwriteCursor(CursorRecord& cursor) {
    SetCursorShape(cursor, kOverwriteShape);
    ShowCursor(cursor);
}
