/*
 * Keeps a single text window and a cursor relative to it. Moves of that cursor go on to the BIOS
 * cursor, while blanking writes cells through SetScreenCell. The window starts as 80 x 25 and does
 * not follow a larger page until Window is called.
 */
#include "platform/pc/crt_window.h"

#include "platform/pc/video.h"

std::uint8_t TextAttr = 0x07;

namespace {

TextWindow window;
// The cursor inside the window, 0-based from its top left.
int cursor_x = 0;
int cursor_y = 0;

void PlaceHardwareCursor() {
    // Both origins count from 1 and the BIOS from 0: left 5 with cursor_x 2 gives column 6.
    BiosSetCursorPosition(window.left - 1 + cursor_x, window.top - 1 + cursor_y);
}

void BlankRow(int row, int from_column) {
    for (int column = from_column; column <= window.right; ++column)
        SetScreenCell(column, row, VideoCell{' ', TextAttr});
}

}  // namespace

void Window(int left, int top, int right, int bottom) {
    if (left < 1 || top < 1 || right > ScreenColumns() || bottom > ScreenRows() || left > right ||
        top > bottom)
        return;
    window = TextWindow{left, top, right, bottom};
    cursor_x = 0;
    cursor_y = 0;
    PlaceHardwareCursor();
}

TextWindow CurrentWindow() { return window; }

int ScreenRowCount() { return ScreenRows(); }

void GotoXY(int x, int y) {
    // In a window from column 10 to 20, x = 11 is the last one accepted.
    if (x < 1 || y < 1 || window.left + x - 1 > window.right || window.top + y - 1 > window.bottom)
        return;
    cursor_x = x - 1;
    cursor_y = y - 1;
    PlaceHardwareCursor();
}

int WhereX() { return cursor_x + 1; }
int WhereY() { return cursor_y + 1; }

void ClrScr() {
    for (int row = window.top; row <= window.bottom; ++row) BlankRow(row, window.left);
    cursor_x = 0;
    cursor_y = 0;
    PlaceHardwareCursor();
}

void ClrEol() { BlankRow(window.top + cursor_y, window.left + cursor_x); }
