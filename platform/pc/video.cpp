/*
 * Models text video memory as one byte array, which blanking, scrolling and cell access all reach
 * through the bounds check in Address. A cell's place depends on the page width, and its segment
 * on Bios.video_mode, so a change of either makes the same coordinates mean other bytes.
 * SetScreenSize changes that width without moving any cell; BiosSetVideoMode then clears the page
 * in the new layout. The cursor and the selection run are only recorded here, not drawn.
 */
#include "platform/pc/video.h"

#include <algorithm>
#include <array>


BiosData Bios;

namespace {

// Physical addresses B0000h..C7FFFh: the monochrome segment's 64 KB and the colour
// segment's, which begins 32 KB into it, as on the PC.
constexpr std::uint32_t kVideoBase = 0xB0000;
constexpr std::uint32_t kVideoEnd = 0xC8000;
// Even bytes are characters and odd ones attributes, so the whole range starts as blanks, not just
// the visible page.
std::array<std::uint8_t, kVideoEnd - kVideoBase> video_memory = [] {
    std::array<std::uint8_t, kVideoEnd - kVideoBase> memory{};
    for (std::size_t i = 0; i < memory.size(); i += 2) {
        memory[i] = ' ';
        memory[i + 1] = 0x07;
    }
    return memory;
}();

std::uint8_t* Address(std::uint16_t segment, std::uint16_t offset) {
    // B800h:0000h gives B8000h, index 8000h of the array. B000h:8000h reaches the same byte, so
    // the two segments overlap.
    std::uint32_t physical = static_cast<std::uint32_t>(segment) * 16 + offset;
    if (physical < kVideoBase || physical >= kVideoEnd) return nullptr;
    return &video_memory[physical - kVideoBase];
}

struct PageSize {
    int columns = kScreenColumns;
    int rows = kScreenRows;
};
PageSize page_size;

constexpr int kLargestSide = 255;
constexpr int kSegmentCells = 0x10000 / 2;

struct SelectionRun {
    int column = 0, row = 0, width = 0;
};
SelectionRun selection;

std::uint16_t VisibleSegment() {
    return Bios.video_mode == 7 ? kMonochromeSegment : kColourSegment;
}

std::uint16_t CellOffset(int column, int row) {
    // At 80 columns, column 3 of row 2 lies at (80 + 2) * 2 = 164.
    return static_cast<std::uint16_t>(((row - 1) * page_size.columns + (column - 1)) * 2);
}

int Between(int value, int least, int most) { return value < least ? least : value > most ? most : value; }

}  // namespace

int ScreenColumns() { return page_size.columns; }
int ScreenRows() { return page_size.rows; }

void SetScreenSize(int columns, int rows) {
    page_size.columns = Between(columns, kScreenColumns, kLargestSide);
    // The columns must be set first because they limit the rows: 255 columns leave 32768 / 255 =
    // 128 rows, while 80 would leave 409 and are held to 255.
    page_size.rows = Between(rows, kScreenRows, std::min(kLargestSide, kSegmentCells / page_size.columns));
}

std::uint8_t VideoPeek(std::uint16_t segment, std::uint16_t offset) {
    const std::uint8_t* byte = Address(segment, offset);
    return byte != nullptr ? *byte : 0;
}

void VideoPoke(std::uint16_t segment, std::uint16_t offset, std::uint8_t value) {
    std::uint8_t* byte = Address(segment, offset);
    if (byte != nullptr) *byte = value;
}

VideoCell ScreenCell(int column, int row) {
    std::uint16_t offset = CellOffset(column, row);
    return {VideoPeek(VisibleSegment(), offset),
            VideoPeek(VisibleSegment(), static_cast<std::uint16_t>(offset + 1))};
}

void SetScreenCell(int column, int row, VideoCell cell) {
    std::uint16_t offset = CellOffset(column, row);
    VideoPoke(VisibleSegment(), offset, cell.character);
    VideoPoke(VisibleSegment(), static_cast<std::uint16_t>(offset + 1), cell.attribute);
}

void MarkSelection(int column, int row, int width) { selection = SelectionRun{column, row, width}; }

bool InSelection(int column, int row) {
    // The right end is exclusive, so a width of 0 matches no cell.
    return row == selection.row && column >= selection.column &&
           column < selection.column + selection.width;
}

void BiosSetVideoMode(std::uint8_t mode) {
    // The mode is stored before the blanking below, since SetScreenCell picks its segment by it.
    Bios.video_mode = mode;
    Bios.column_count = static_cast<std::uint16_t>(page_size.columns);
    for (int row = 1; row <= page_size.rows; ++row)
        for (int column = 1; column <= page_size.columns; ++column)
            SetScreenCell(column, row, VideoCell{' ', 0x07});
    BiosSetCursorPosition(0, 0);
}

void BiosSetCursorShape(std::uint16_t shape) { Bios.cursor_shape = shape; }

void BiosSetCursorPosition(int column, int row) {
    Bios.cursor_column = static_cast<std::uint8_t>(column);
    Bios.cursor_row = static_cast<std::uint8_t>(row);
}

void BiosScrollUp(int lines, std::uint8_t attr, int left, int top, int right, int bottom) {
    // The BIOS keeps the rectangle on the screen.
    if (right >= page_size.columns) right = page_size.columns - 1;
    if (bottom >= page_size.rows) bottom = page_size.rows - 1;
    if (left < 0) left = 0;
    if (top < 0) top = 0;
    if (left > right || top > bottom) return;
    int height = bottom - top + 1;
    // A full-height count puts every source row below bottom, so the loop only writes blanks.
    if (lines <= 0 || lines > height) lines = height;
    for (int row = top; row <= bottom; ++row) {
        for (int column = left; column <= right; ++column) {
            int source = row + lines;
            VideoCell cell{' ', attr};
            if (source <= bottom) cell = ScreenCell(column + 1, source + 1);
            SetScreenCell(column + 1, row + 1, cell);
        }
    }
}
