// The keyboard on fuzzed key bytes: it hands out exactly the keys that the bytes decode to.
// The line editor fed fuzzed key streams, against its key table followed step by step: the
// text, the cursor position, the field's scroll and the Insert state after every key. When
// the keys run out the field shows the text from its scroll position and the cursor stands
// on pos; after Enter or Esc the field is cleared in the caller's colour and the caller's
// window, colour and cursor are back. Nothing outside the field changes.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>
#include <vector>

#include "picker/line_editor.h"
#include "platform/pc/crt_window.h"
#include "platform/pc/video.h"
#include "platform/terminal/key_decode.h"
#include "platform/terminal/keyboard.h"
#include "screen/cursor.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

// kKeysOut is the default in PlainEditor and stays unless Run meets Enter or Esc, so it also
// covers an empty key stream.
enum class End { kEnter, kEsc, kKeysOut };

// The editor's rules with no screen or keyboard. pos and start count from 1, and pos stays between
// 1 and the smaller of Length() + 1 and max_length.
struct PlainEditor {
    std::string text;
    int max_length = 255;
    int w = 1;
    int pos = 1;
    // The text position shown in the field's first column. Run moves it by whole widths only, so
    // it is 1, 1 + w, 1 + 2w and so on: with w 10, reaching pos 11 gives start 11, and going back
    // to pos 10 gives 1.
    int start = 1;
    // True whatever the fuzzed keyboard flags hold, so the later check on the Insert state also
    // requires EditLine to begin in insert mode.
    bool insert = true;
    End end = End::kKeysOut;

    int Length() const { return static_cast<int>(text.size()); }
    // In a full text the last position is on the last character, not after it: with max_length 5
    // and five characters it is 5, not 6.
    bool AtLast() const { return pos == max_length || pos == Length() + 1; }

    // In insert mode a full text refuses the character but the cursor still moves on: "abc" with
    // max_length 3 and pos 2 stays "abc" and pos becomes 3. At max_length the cursor stays put.
    void Type(char c) {
        if (!insert && pos <= Length()) text[static_cast<std::size_t>(pos - 1)] = c;
        else if (Length() < max_length) text.insert(static_cast<std::size_t>(pos - 1), 1, c);
        if (pos != max_length) ++pos;
    }

    // A count past the end is clipped by std::string::erase, which is why Ctrl-End can pass 255.
    // At pos Length() + 1 there is nothing to erase, and the guard keeps the index in range.
    void Erase(int at, int count) {
        if (at < 1 || at > Length() || count <= 0) return;
        text.erase(static_cast<std::size_t>(at - 1), static_cast<std::size_t>(count));
    }

    void Extended(std::uint8_t scan) {
        switch (scan) {
            case ScanCode::kHome: pos = 1; break;
            case ScanCode::kEnd: pos = Length() >= max_length ? max_length : Length() + 1; break;
            case ScanCode::kLeft:
                if (pos > 1) --pos;
                break;
            case ScanCode::kRight:
                if (!AtLast()) ++pos;
                break;
            case ScanCode::kDel: Erase(pos, 1); break;
            case ScanCode::kCtrlHome:
                Erase(1, pos - 1);
                pos = 1;
                break;
            case ScanCode::kCtrlEnd: Erase(pos, 255); break;
            case ScanCode::kCtrlLeft:
                if (pos == 1) break;
                // Moves at least once, then stops at 1 or just after a space: in "ab cd" pos 6
                // goes to 4, the "c".
                do --pos;
                while (pos > 1 && text[static_cast<std::size_t>(pos - 2)] != ' ');
                break;
            case ScanCode::kCtrlRight:
                if (AtLast()) break;
                // The mirror of Ctrl-Left: in "ab cd" pos 1 goes to 4, and from there to 6, the
                // end. The space test comes first and is in range, as pos is at least 2 here and
                // at most Length() + 1.
                do ++pos;
                while (text[static_cast<std::size_t>(pos - 2)] != ' ' && !AtLast());
                break;
            default: break;
        }
    }

    void Run(const std::vector<KeyPress>& keys) {
        for (const KeyPress& key : keys) {
            // There is no early exit here: the key goes on to Extended, which ignores this scan
            // code, and then to the scroll loops, which find nothing to move.
            if (key.ascii == 0 && key.scan == ScanCode::kIns) insert = !insert;
            if (key.ascii == 13) {
                end = End::kEnter;
                return;
            }
            if (key.ascii == 27) {
                end = End::kEsc;
                return;
            }
            if (key.ascii == 0) Extended(key.scan);
            else if (key.ascii == 8) {
                // pos steps back before the erase, so the character before the cursor goes even
                // when the cursor is on the last one of a full text: "abc" with max_length 3 and
                // pos 3 becomes "ac" with pos 2.
                if (pos > 1) Erase(--pos, 1);
            } else if (key.ascii >= 32) {
                Type(static_cast<char>(key.ascii));
            }
            while (pos < start) start -= w;
            while (pos >= start + w) start += w;
        }
    }
};

// The keyboard hands out exactly the keys the bytes decode to, and then says the keys ran out.
void CheckKeyboard(const std::string& keys) {
    std::vector<KeyPress> expected = DecodeKeys(keys);
    std::vector<KeyPress> read;
    UseMemoryKeys(keys);
    try {
        // The loop's only way out is the KeysEnded exception, so a keyboard that never reported
        // its end would hang here.
        for (;;) read.push_back(BiosReadKey());
    } catch (const KeysEnded&) {
    }
    // The sizes are compared first, so the loop below never indexes past the end of expected.
    bool same = read.size() == expected.size();
    for (std::size_t i = 0; same && i < read.size(); ++i)
        same = read[i].ascii == expected[i].ascii && read[i].scan == expected[i].scan;
    FUZZ_CHECK(same, std::to_string(read.size()) + " keys read for " +
                         std::to_string(expected.size()) + " in [" + Readable(keys) + "]");
}

bool SameOutside(const std::string& before, const std::string& after, int x, int y, int w) {
    for (int row = 1; row <= kScreenRows; ++row) {
        for (int column = 1; column <= kScreenColumns; ++column) {
            if (row == y && column >= x && column < x + w) continue;
            // Two bytes a cell, row by row: with 80 columns, row 2 column 3 starts at byte (80 +
            // 2) * 2 = 164.
            std::size_t at = static_cast<std::size_t>(((row - 1) * kScreenColumns + column - 1) * 2);
            if (before.compare(at, 2, after, at, 2) != 0) return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    FuzzedDataProvider data(bytes, size);
    BiosSetVideoMode(3);
    FillScreenWithPattern(static_cast<unsigned>(size));
    Bios.keyboard_flags = data.ConsumeIntegral<std::uint8_t>();
    // The field as the picker and the prompt place it, or anywhere, off the screen included.
    int x = data.ConsumeIntegralInRange(-1, 82);
    int y = data.ConsumeIntegralInRange(-1, 27);
    int w = data.ConsumeIntegralInRange(-1, 82);
    int max_length = data.ConsumeIntegralInRange(-1, 260);
    std::uint8_t attr = data.ConsumeIntegral<std::uint8_t>();
    std::uint8_t caller_attr = data.ConsumeIntegral<std::uint8_t>();
    int left = data.ConsumeIntegralInRange(1, 80), top = data.ConsumeIntegralInRange(1, 25);
    // Drawn from left and top upwards, so the window is never inside out. The cursor range below
    // is relative to the window: columns 10 to 20 allow 1 to 11.
    int right = data.ConsumeIntegralInRange(left, 80), bottom = data.ConsumeIntegralInRange(top, 25);
    Window(left, top, right, bottom);
    GotoXY(data.ConsumeIntegralInRange(1, right - left + 1), data.ConsumeIntegralInRange(1, bottom - top + 1));
    TextAttr = caller_attr;
    TextWindow caller_window = CurrentWindow();
    int caller_x = WhereX(), caller_y = WhereY();

    Text text(data.ConsumeRandomLengthString(300));
    std::string keys = data.ConsumeRemainingBytesAsString();
    std::string screen_before = ScreenBytes();
    // Copied from the Text, not from the fuzzed string, so the model starts from what EditLine is
    // really given.
    Text initial = text;
    std::uint8_t flags = Bios.keyboard_flags;
    CheckKeyboard(keys);
    // Put back so that EditLine starts from the fuzzed flags, whatever reading the keys above did
    // to them.
    Bios.keyboard_flags = flags;

    // With 80 columns, x 75 and w 6 end on column 80 and fit; w 7 does not.
    bool fits = x >= 1 && y >= 1 && w >= 1 && y <= kScreenRows && x + w - 1 <= kScreenColumns;
    PlainEditor plain;
    plain.w = w;
    // The limits expected of EditLine: -1 and 0 count as 1, and 260 counts as 255. The starting
    // text is cut to the same length.
    plain.max_length = max_length < 1 ? 1 : (max_length > 255 ? 255 : max_length);
    plain.text = initial.Str().substr(0, static_cast<std::size_t>(plain.max_length));
    // Run needs w of at least 1, since its scroll loops would not end with a width of 0.
    if (fits) plain.Run(DecodeKeys(keys));

    // Loaded a second time, because CheckKeyboard has read the stream to its end.
    UseMemoryKeys(keys);
    bool entered = false;
    bool keys_out = false;
    CursorRecord cursor;
    try {
        entered = EditLine(text, x, y, w, attr, max_length, cursor);
    } catch (const KeysEnded&) {
        keys_out = true;
    }
    std::string screen_after = ScreenBytes();
    std::string where = "field " + std::to_string(x) + "," + std::to_string(y) + " w " +
                        std::to_string(w) + " max " + std::to_string(max_length) + " text [" +
                        Readable(initial.Str()) + "] keys [" + Readable(keys) + "]";

    if (!fits) {
        // EditLine must return false before it asks for a key, even when the stream is empty, and
        // must leave the text uncut.
        FUZZ_CHECK(!keys_out && !entered && text == initial, "a field off the screen: " + where);
        FUZZ_CHECK(screen_after == screen_before, "nothing drawn: " + where);
        return 0;
    }
    FUZZ_CHECK(keys_out == (plain.end == End::kKeysOut), "how the editor ended: " + where);
    // Checked for all three endings: the edits are made in the caller's text and stay there after
    // Esc and when the keys run out.
    FUZZ_CHECK(text.Str() == plain.text, "[" + Readable(text.Str()) + "] for [" +
                                             Readable(plain.text) + "]: " + where);
    FUZZ_CHECK(SameOutside(screen_before, screen_after, x, y, w), "outside the field: " + where);
    FUZZ_CHECK(KeyboardInsertState() == plain.insert, "the Insert state: " + where);
    if (keys_out) {
        for (int i = 0; i < w; ++i) {
            // From 1-based start to a 0-based index; columns past the end of the text must show
            // blanks in the field's colour.
            std::size_t at = static_cast<std::size_t>(plain.start - 1 + i);
            std::uint8_t expected = at < plain.text.size() ? static_cast<std::uint8_t>(plain.text[at]) : ' ';
            VideoCell cell = ScreenCell(x + i, y);
            FUZZ_CHECK(cell.character == expected && cell.attribute == attr,
                       "field column " + std::to_string(i + 1) + ": " + where);
        }
        // The BIOS cursor counts from 0, x and y from 1. With x 5, w 10 and pos 13 the column is 4
        // + 12 % 10 = 6; the remainder works because start moves by whole widths.
        FUZZ_CHECK(Bios.cursor_column == x - 1 + (plain.pos - 1) % w && Bios.cursor_row == y - 1,
                   "the cursor on pos " + std::to_string(plain.pos) + ": " + where);
        FUZZ_CHECK(Bios.cursor_shape == (plain.insert ? kInsertShape : kOverwriteShape),
                   "the cursor's shape: " + where);
        return 0;
    }
    FUZZ_CHECK(entered == (plain.end == End::kEnter), "Enter or Esc: " + where);
    for (int i = 0; i < w; ++i) {
        VideoCell cell = ScreenCell(x + i, y);
        FUZZ_CHECK(cell.character == ' ' && cell.attribute == caller_attr, "the field cleared: " + where);
    }
    TextWindow window = CurrentWindow();
    FUZZ_CHECK(window.left == caller_window.left && window.top == caller_window.top &&
                   window.right == caller_window.right && window.bottom == caller_window.bottom &&
                   TextAttr == caller_attr && WhereX() == caller_x && WhereY() == caller_y,
               "the caller's window: " + where);
    FUZZ_CHECK(Bios.cursor_shape == kHiddenShape, "the cursor hidden: " + where);
    return 0;
}
