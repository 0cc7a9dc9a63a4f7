/*
 * Edits a text key by key in a one-row field, and wraps that editor in a framed prompt box. Each
 * pass draws the part of the text in view, waits for a key and lets it change the text and the
 * cursor position, which the key handlers share through one state record; the view then moves by
 * whole field widths until it holds the cursor. The prompt edits a copy and hands it over on Enter
 * alone, since the editor changes its text in place even when Esc ends it.
 */
#include "picker/line_editor.h"

#include "platform/pc/crt_window.h"
#include "platform/pc/video.h"
#include "platform/terminal/keyboard.h"
#include "screen/attributes.h"
#include "screen/cursor.h"
#include "screen/frames.h"
#include "screen/keys.h"
#include "screen/regions.h"

namespace {

constexpr int kPromptLength = 70;

// Positions count from 1. pos stays within 1..length + 1 and never exceeds max_length: a full text
// of 70 characters has its last position at 70, not 71.
struct EditorState {
    Text* text = nullptr;
    int max_length = 255;
    int pos = 1;    // the character under the cursor; length + 1 is just past the end
    bool insert = true;
    bool redraw = true;
};

int Length(const EditorState& editor) { return static_cast<int>(editor.text->size()); }

// Needs pos of at least 2: at pos 5 it reads index 3, the fourth character. Both word loops see to
// that before they call it.
char CharBefore(const EditorState& editor) {
    return (*editor.text)[static_cast<std::size_t>(editor.pos - 2)];
}

// The last position the cursor may take: past the end, but never beyond max_length.
bool AtLastPosition(const EditorState& editor) {
    return editor.pos == editor.max_length || editor.pos == Length(editor) + 1;
}

void TypeCharacter(EditorState& editor, char character) {
    Text& text = *editor.text;
    // Past the end there is nothing to overwrite, so overwrite mode inserts there and the text can
    // still grow.
    if (!editor.insert && editor.pos <= Length(editor)) {
        text[static_cast<std::size_t>(editor.pos - 1)] = character;
    } else if (Length(editor) >= editor.max_length) {
        Beep();
    } else {
        Insert(std::string_view(&character, 1), text, editor.pos);
    }
    if (editor.pos != editor.max_length) ++editor.pos;
}

void ExtendedKey(EditorState& editor, std::uint8_t scan) {
    Text& text = *editor.text;
    switch (scan) {
        case ScanCode::kHome: editor.pos = 1; break;
        case ScanCode::kEnd:
            editor.pos = Length(editor) >= editor.max_length ? editor.max_length
                                                              : Length(editor) + 1;
            break;
        case ScanCode::kLeft:
            if (editor.pos > 1) --editor.pos;
            break;
        case ScanCode::kRight:
            if (!AtLastPosition(editor)) ++editor.pos;
            break;
        case ScanCode::kDel: Delete(text, editor.pos, 1); break;
        case ScanCode::kCtrlHome:
            // The character under the cursor stays and becomes the first one.
            Delete(text, 1, editor.pos - 1);
            editor.pos = 1;
            break;
        // No text here is longer than 255, so this count reaches the end from any position.
        case ScanCode::kCtrlEnd: Delete(text, editor.pos, 255); break;
        case ScanCode::kCtrlLeft:
            if (editor.pos == 1) {
                editor.redraw = false;
                break;
            }
            // Back to the start of the word: the first character after a blank.
            do --editor.pos;
            while (editor.pos > 1 && CharBefore(editor) != ' ');
            break;
        case ScanCode::kCtrlRight:
            if (AtLastPosition(editor)) {
                editor.redraw = false;
                break;
            }
            // In "ab cd" the cursor goes from 1 to 4, the "c"; from there it finds no further
            // blank and runs to 6, just past the end.
            do ++editor.pos;
            while (CharBefore(editor) != ' ' && !AtLastPosition(editor));
            break;
        default: editor.redraw = false; break;
    }
}

// Writes the shown part of the text into the field and blanks the rest of it. The cells are
// written straight, so that the field's last cell neither wraps nor scrolls the one-row
// window, also when the field ends at the screen's last column.
void DrawField(const Text& text, int start, int x, int y, int w) {
    Text shown = Copy(text, start, w);
    for (std::size_t i = 0; i < shown.size(); ++i)
        SetScreenCell(x + static_cast<int>(i), y, VideoCell{shown.Byte(i), TextAttr});
    // A full field has nothing to blank, and column w + 1 would lie outside the window.
    if (static_cast<int>(shown.size()) < w) {
        GotoXY(static_cast<int>(shown.size()) + 1, 1);
        ClrEol();
    }
}

}  // namespace

// Blocks for the length of the tone; the speaker sounds until NoSound.
void Beep() {
    Sound(600);
    Delay(20);
    NoSound();
}

bool EditLine(Text& text, int x, int y, int w, std::uint8_t attr, int max_length, CursorRecord& cursor) {
    TextWindow caller_window = CurrentWindow();
    std::uint8_t caller_attr = TextAttr;
    int caller_x = WhereX();
    int caller_y = WhereY();

    int rows = ScreenRowCount();
    Window(1, 1, ScreenColumns(), rows);
    bool result = false;
    // A field that does not fit is not drawn and takes no key: the result stays false and the text
    // untouched. w > 0 also guards the division by w below.
    if (y <= rows && x + w - 1 <= ScreenColumns() && w > 0 && x >= 1 && y >= 1) {
        Window(x, y, x + w - 1, y);
        TextAttr = attr;
        ClrScr();
        SetKeyboardInsertState(true);

        EditorState editor;
        editor.text = &text;
        editor.max_length = max_length < 1 ? 1 : (max_length > 255 ? 255 : max_length);
        // The cut comes before the first key, so Esc does not bring the lost characters back.
        if (Length(editor) > editor.max_length) text.Resize(static_cast<std::size_t>(editor.max_length));
        int start = 1;  // the text position in the field's first column: 1, 1 + w, 1 + 2w, ...
        editor.insert = true;
        editor.redraw = true;
        KeyPress key;
        for (;;) {
            if (editor.insert) InsertCursor(cursor);
            else OverwriteCursor(cursor);
            if (editor.redraw) DrawField(text, start, x, y, w);
            // Each key counts as a change unless its handler clears the flag again.
            editor.redraw = true;
            // With w = 10, position 12 stands in column 2 of the view that starts at 11.
            GotoXY((editor.pos - 1) % w + 1, 1);

            key = WaitKey();
            // Ins is the keyboard's own: it has toggled the state as it was read.
            editor.insert = KeyboardInsertState();
            if (key.ascii == kEnter || key.ascii == kEsc) break;
            if (key.ascii == 0) {
                ExtendedKey(editor, key.scan);
            } else if (key.ascii == kBackspace) {
                if (editor.pos > 1) {
                    --editor.pos;
                    Delete(text, editor.pos, 1);
                } else {
                    editor.redraw = false;
                }
            } else if (key.ascii >= 32) {
                TypeCharacter(editor, static_cast<char>(key.ascii));
            } else {
                editor.redraw = false;
            }
            while (editor.pos < start) start -= w;
            while (editor.pos >= start + w) start += w;
        }
        result = key.ascii != kEsc;
        // The window is still the field here, so this clears just the field, in the caller's
        // colour.
        TextAttr = caller_attr;
        ClrScr();
    }
    // The window comes back before the cursor, whose saved column and row count from the window's
    // corner.
    Window(caller_window.left, caller_window.top, caller_window.right, caller_window.bottom);
    TextAttr = caller_attr;
    GotoXY(caller_x, caller_y);
    HideCursor();
    return result;
}

bool EditInPrompt(const Text& title, Text& text, int x1, int y1, int x2, int y2, std::uint8_t attr,
                  CursorRecord& cursor) {
    // Two cells more on each side take in the shadow; RestoreRegion below must name the same
    // corners.
    SavedRegion saved = SaveRegion(x1 - 2, y1 - 2, x2 + 2, y2 + 2);
    DrawFramedWindow(title, 15, kCaptionTop, x1, y1, x2, y2, attr, 1);
    DrawShadow(x1, y1, x2, y2, ShadowWidth::kNarrow);
    InsertCursor(cursor);
    Text edited = text;
    const bool entered = EditLine(edited, x1 + 1, y1 + 1, x2 - x1 - 1, InverseAttr(attr), kPromptLength, cursor);
    if (entered) text = edited;
    HideCursor();
    RestoreRegion(x1 - 2, y1 - 2, x2 + 2, y2 + 2, saved);
    return entered;
}

// Drops the Enter or Esc answer: a caller that must tell Esc from an unchanged text needs
// EditInPrompt.
Text EditPrompt(const Text& title, const Text& initial, int x1, int y1, int x2, int y2,
                std::uint8_t attr, CursorRecord& cursor) {
    Text result = initial;
    EditInPrompt(title, result, x1, y1, x2, y2, attr, cursor);
    return result;
}
