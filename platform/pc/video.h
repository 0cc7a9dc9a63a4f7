// The PC's text video memory and the BIOS data and video services the screen kit uses.
//
// The video memory is the host's copy of the physical range B0000h..C7FFFh: segment B000h
// (monochrome) and B800h (colour) address it as in real mode, with 16-bit offsets that wrap
// inside their segment, so a cell written off the screen lands in video memory as on the
// PC and never outside it. The visible page is the cells at B800h:0000h, or at B000h:0000h
// in video mode 7: (character, attribute) pairs, row after row. It has 80 x 25 cells, or more
// where the terminal that shows it is larger.
#pragma once

#include <cstdint>

// The least size of the visible page, and the size of every headless run's.
constexpr int kScreenColumns = 80;
constexpr int kScreenRows = 25;
constexpr std::uint16_t kMonochromeSegment = 0xB000;
constexpr std::uint16_t kColourSegment = 0xB800;

struct VideoCell {
    std::uint8_t character = ' ';
    std::uint8_t attribute = 0x07;
};
static_assert(sizeof(VideoCell) == 2, "a screen cell is a character byte and an attribute byte");

// The BIOS data the kit reads, as the BIOS keeps it at 0040h:0000h and returns from
// interrupt 11h. Tests may set the fields to model another adapter.
struct BiosData {
    std::uint16_t column_count = 80;        // 0040h:004Ah
    std::uint8_t video_mode = 3;            // 0040h:0049h: 3 colour text, 7 monochrome
    std::uint16_t equipment_word = 0x0020;  // interrupt 11h; bits 4..5 the initial video mode:
                                            // 10b 80-column colour, 11b monochrome
    std::uint16_t cursor_shape = 0x0607;    // 0040h:0060h: start scan line high, end low
    std::uint8_t cursor_column = 0;         // 0040h:0050h, 0-based
    std::uint8_t cursor_row = 0;            // 0040h:0051h, 0-based
    std::uint8_t keyboard_flags = 0;        // 0040h:0017h: bit 7 Insert
};
extern BiosData Bios;

// Bytes of video memory at segment:offset. Outside B0000h..C7FFFh reads give 0 and writes
// are dropped, as with absent memory.
std::uint8_t VideoPeek(std::uint16_t segment, std::uint16_t offset);
void VideoPoke(std::uint16_t segment, std::uint16_t offset, std::uint8_t value);

// The visible page's size in cells.
int ScreenColumns();
int ScreenRows();
// Sizes the visible page for a terminal of columns x rows: at least 80 x 25, and no more than
// the 64 KB of a video segment and the BIOS's one-byte cursor position hold (255 columns and
// rows). The next BiosSetVideoMode blanks the page in its new size.
void SetScreenSize(int columns, int rows);

// The cell at 1-based (column, row) of the visible page.
VideoCell ScreenCell(int column, int row);
void SetScreenCell(int column, int row, VideoCell cell);

// The selection bar's cells while the screen kit shows the bar (width 0: no bar). Colours
// alone may not tell the bar from the window around it, so a terminal without colours gives
// these cells a look of their own.
void MarkSelection(int column, int row, int width);
bool InSelection(int column, int row);

// Interrupt 10h function 00h: sets the video mode (3 or 7 here) and blanks the visible page
// in light grey on black; the cursor goes home.
void BiosSetVideoMode(std::uint8_t mode);
// Interrupt 10h function 01h: the cursor shape; bit 5 of the start line hides the cursor.
void BiosSetCursorShape(std::uint16_t shape);
// Interrupt 10h function 02h: the cursor position, 0-based.
void BiosSetCursorPosition(int column, int row);
// Interrupt 10h function 06h: scrolls the 0-based rectangle up by lines rows and fills the
// freed rows with blanks in attr; 0 lines (or more than the rectangle has) blanks it all.
void BiosScrollUp(int lines, std::uint8_t attr, int left, int top, int right, int bottom);
