#include "screen/cursor.h"

#include "platform/pc/video.h"

std::uint16_t CursorShape = 0;

namespace {

constexpr std::uint8_t kMonochromeMode = 7;
// Equipment word bits 4..5: the initial video mode; 11b is 80-column monochrome.
constexpr std::uint16_t kInitialModeBits = 0x0030;

bool Monochrome() { return Bios.video_mode == kMonochromeMode; }

}  // namespace

std::uint16_t VideoSegment() {
    return (Bios.equipment_word & kInitialModeBits) == kInitialModeBits ? kMonochromeSegment : kColourSegment;
}

void InitCursorShape() { CursorShape = Bios.cursor_shape; }

void ShowCursor() { BiosSetCursorShape(Monochrome() ? kMonochromeShownShape : CursorShape); }

void HideCursor() { BiosSetCursorShape(Monochrome() ? kMonochromeHiddenShape : kHiddenShape); }

std::uint16_t SetCursorShape(std::uint16_t shape) {
    std::uint16_t previous = CursorShape;
    // The monochrome mode keeps no shape of its own: ShowCursor uses its fixed one there.
    CursorShape = Monochrome() ? 0 : shape;
    return previous;
}

void InsertCursor() {
    SetCursorShape(kInsertShape);
    ShowCursor();
}

void OverwriteCursor() {
    SetCursorShape(kOverwriteShape);
    ShowCursor();
}
