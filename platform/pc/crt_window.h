// The run-time library's text window: a rectangle of the screen to which clearing and the
// cursor are confined, with its own cursor position and text attribute. It writes into
// the video buffer (the visible page) and moves the hardware cursor.
#pragma once

#include <cstdint>

// 1-based screen corners of the window.
struct TextWindow {
    int left = 1, top = 1, right = 80, bottom = 25;  // the whole of the least screen
};

extern std::uint8_t TextAttr;  // attribute of written and cleared cells; initially 07h

// Sets the window; corners outside the screen or crossed leave it unchanged. The cursor
// goes to the window's top left.
void Window(int left, int top, int right, int bottom);
TextWindow CurrentWindow();
// The screen's rows (25, or a larger terminal's) as the text-mode switch left them.
int ScreenRowCount();

// Cursor position inside the window, 1-based; a position outside the window is ignored.
void GotoXY(int x, int y);
int WhereX();
int WhereY();

// Blanks the window in TextAttr and puts the cursor at its top left.
void ClrScr();
// Blanks from the cursor to the window's right edge in TextAttr; the cursor stays.
void ClrEol();
