// The line editor: one text edited in a one-row field that scrolls sideways by whole field
// widths, in insert or overwrite mode as the keyboard's Insert state says.
#pragma once

#include <cstdint>

#include "platform/text/text.h"
#include "screen/cursor.h"

// Edits text in columns x..x + w - 1 of row y, at most max_length characters (1..255). True
// when the user ended with Enter; false after Esc or when the field does not fit on the
// screen. The text is changed in place either way; the field is left cleared in the caller's
// attribute and the cursor hidden.
bool EditLine(Text& text, int x, int y, int w, std::uint8_t attr, int max_length, CursorRecord& cursor);

// A framed box titled title around a field of 70 characters; the edited text after Enter,
// initial unchanged after Esc.
Text EditPrompt(const Text& title, const Text& initial, int x1, int y1, int x2, int y2,
                std::uint8_t attr, CursorRecord& cursor);
// The same box on text: true when the user ended with Enter, text then edited; after Esc
// false, text as it was.
bool EditInPrompt(const Text& title, Text& text, int x1, int y1, int x2, int y2, std::uint8_t attr,
                  CursorRecord& cursor);

// A short tone: 600 Hz for 20 ms.
void Beep();
