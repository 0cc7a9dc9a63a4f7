#include "screen/cells.h"

#include <algorithm>

#include "screen/attributes.h"
#include "screen/cursor.h"

namespace {

constexpr char kHighlightSwitch = '~';

// Offsets are 16-bit, as in the segment: a cell off the screen wraps inside video memory.
std::uint16_t CellOffset(int x, int y, int columns) {
    return static_cast<std::uint16_t>(((y - 1) * columns + (x - 1)) * 2);
}

}  // namespace

void WriteAt(const Text& text, int x, int y, std::uint8_t attr) {
    // WriteAt finds the buffer from the video mode and the BIOS column count, not from
    // VideoSegment().
    std::uint16_t segment = Bios.video_mode == 7 ? kMonochromeSegment : kColourSegment;
    std::uint16_t offset = CellOffset(x, y, Bios.column_count);
    std::uint8_t shown = MakeAttr(FgOf(attr), BgOf(attr));
    for (std::size_t i = 0; i < text.size(); ++i) {
        VideoPoke(segment, offset, text.Byte(i));
        VideoPoke(segment, static_cast<std::uint16_t>(offset + 1), shown);
        offset = static_cast<std::uint16_t>(offset + 2);
    }
}

void WriteHighlighted(const Text& text, int x, int y, std::uint8_t attr, std::uint8_t highlight_attr) {
    bool highlighted = false;
    std::uint8_t highlight = MakeAttr(FgOf(highlight_attr), BgOf(attr));
    int column = x;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == kHighlightSwitch) {
            highlighted = !highlighted;
            continue;
        }
        WriteAt(Text(std::string_view(text.data() + i, 1)), column, y,
                highlighted ? highlight : attr);
        ++column;
    }
}

int StepDownColumn() { return ScreenColumns() * 2; }

int HighlightSwitches(const Text& text) {
    return static_cast<int>(std::count(text.View().begin(), text.View().end(), kHighlightSwitch));
}

void WriteCentred(const Text& text, int x1, int x2, int y, std::uint8_t attr, std::uint8_t highlight_attr) {
    int length = static_cast<int>(text.size());
    if (length >= x2 - x1 + 1) {
        WriteHighlighted(text, x1, y, attr, highlight_attr);
        return;
    }
    // The rule centres with L - R, not with the visible length: a text without tildes
    // comes out exactly centred, a caption where the frames have always shown it.
    int runs = 0;
    for (int i = 0; i < length; ++i)
        if (text[i] != kHighlightSwitch && (i == 0 || text[i - 1] == kHighlightSwitch)) ++runs;
    WriteHighlighted(text, x1 + ((x2 - x1) - (length - runs)) / 2, y, attr, highlight_attr);
}

void WriteVertical(const Text& text, int x, int y, std::uint8_t attr) {
    int count = std::min(static_cast<int>(text.size()), ScreenRows() + 1 - y);
    for (int i = 0; i < count; ++i)
        WriteAt(Text(std::string_view(text.data() + i, 1)), x, y + i, attr);
}

void ClearRect(int x1, int y1, int x2, int y2, std::uint8_t attr) {
    BiosScrollUp(0, attr, x1 - 1, y1 - 1, x2 - 1, y2 - 1);
}

VideoCell ReadCell(int x, int y) {
    std::uint16_t offset = CellOffset(x, y, ScreenColumns());
    const std::uint16_t segment = VideoSegment();
    return VideoCell{VideoPeek(segment, offset), VideoPeek(segment, static_cast<std::uint16_t>(offset + 1))};
}

void PaintAttr(std::uint8_t attr, int x, int y, int count, int step) {
    const std::uint16_t segment = VideoSegment();
    std::uint16_t offset = static_cast<std::uint16_t>(CellOffset(x, y, ScreenColumns()) + 1);
    for (int i = 0; i < count; ++i) {
        VideoPoke(segment, offset, attr);
        offset = static_cast<std::uint16_t>(offset + step);
    }
}
