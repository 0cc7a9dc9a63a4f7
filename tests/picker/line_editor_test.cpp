// The line editor and the edit prompt, driven by key scripts.
#include <gtest/gtest.h>

#include "tests/picker/driver_run.h"
#include "tests/picker/golden_screen.h"

namespace {

class LineEditorTest : public DriverTest {
protected:
    // The driver draws the field in attribute 0x71. Keys without a closing Enter or Esc leave the
    // field open at the end of input, so the dump shows it as it stood during editing.
    DriverOutcome Edit(const std::string& text, int x, int y, int w, int max_length,
                       const std::string& keys) {
        return Run({"edit", text, std::to_string(x), std::to_string(y), std::to_string(w),
                    std::to_string(max_length)},
                   keys);
    }
};

TEST_F(LineEditorTest, KeysChangeTheTextAsTheTableSays) {
    using namespace Key;
    struct Case {
        const char* name;
        std::string text;
        int max_length;
        std::string keys;
        std::string result;
    };
    // The cursor starts at position 1, and a typed X marks where the keys have taken it. In "abc
    // def" five times Right reaches 6, and Ctrl-Left goes back to 5, the start of "def". In the
    // full "abc" the z is refused but the cursor still moves from 2 to 3, so Backspace removes the
    // b. End goes past the last character, to 4 in "abc", unless the text is full: then it stays
    // on 3, and Backspace again takes the b.
    const Case cases[] = {
        {"typing inserts at the cursor", "abc", 255, kRight + "XY", "aXYbc"},
        {"Ctrl-Left from 6 stops at the word", "abc def", 255, kHome + Times(kRight, 5) + kCtrlLeft + "X", "abc Xdef"},
        {"Ctrl-Left twice reaches 1", "abc def", 255, kHome + Times(kRight, 5) + kCtrlLeft + kCtrlLeft + "X", "Xabc def"},
        {"Ctrl-Left from the end", "abc def", 255, kEnd + kCtrlLeft + "X", "abc Xdef"},
        {"Ctrl-Right to the next word", "abc def", 255, kCtrlRight + "X", "abc Xdef"},
        {"Ctrl-Right stops at the end", "abc def", 255, kCtrlRight + kCtrlRight + kCtrlRight + "X", "abc defX"},
        {"Ctrl-Home at 5 keeps the second word", "abc def", 255, kHome + Times(kRight, 4) + kCtrlHome + "X", "Xdef"},
        {"Ctrl-End cuts from the cursor", "abc def", 255, Times(kRight, 3) + kCtrlEnd, "abc"},
        {"Backspace at 1 changes nothing", "abc", 255, kBackspace + kBackspace, "abc"},
        {"Backspace at the end", "abc", 255, kEnd + kBackspace, "ab"},
        {"Del at the cursor", "abc", 255, kDel, "bc"},
        {"Del past the end does nothing", "abc", 255, kEnd + kDel, "abc"},
        {"Left stops at 1", "abc", 255, kLeft + kLeft + "X", "Xabc"},
        {"Right stops past the end", "ab", 255, Times(kRight, 5) + "X", "abX"},
        {"overwrite replaces, then appends", "abc", 255, kIns + kEnd + kLeft + "xy", "abxy"},
        {"Ins twice is insert again", "abc", 255, kIns + kIns + "X", "Xabc"},
        {"a full text beeps and the cursor moves on", "abc", 3, kHome + kRight + "z" + kBackspace, "ac"},
        {"typing stops at max_length", "ab", 3, kEnd + "cd", "abc"},
        {"End on a full text stays on the last", "abc", 3, kEnd + kBackspace, "ac"},
        {"overwrite works in a full text", "abc", 3, kIns + kHome + "xyz", "xyz"},
        {"a longer text is cut to max_length", std::string(90, 'q'), 70, "", std::string(70, 'q')},
        {"control characters do nothing", "abc", 255, std::string("\x01\x02\t"), "abc"},
    };
    for (const Case& c : cases) {
        // Each script gets its Enter here, so the table holds only the keys under test.
        DriverOutcome result = Edit(c.text, 2, 12, 77, c.max_length, c.keys + kEnter);
        // Only the first output line counts; the driver prints the Insert state after it.
        EXPECT_EQ(result.run.out.substr(0, result.run.out.find('\n')),
                  "entered=1 text=[" + c.result + "]")
            << c.name;
    }
}

TEST_F(LineEditorTest, EscEndsWithFalseAndTheTextAsEdited) {
    DriverOutcome result = Edit("abc", 2, 12, 77, 255, "X" + Key::kEsc);
    // The 0 says that the edit was not accepted, yet the text still has the typed X.
    EXPECT_EQ(OutputValue(result.run.out, "entered="), "0 text=[Xabc]");
    // The field is cleared in the caller's attribute.
    EXPECT_EQ(result.screen.Cells(2, 12, 77), std::string(77, ' '));
    EXPECT_EQ(result.screen.Attr(2, 12), 0x07);
}

TEST_F(LineEditorTest, TheFieldScrollsByWholeWidths) {
    std::string eighty;
    // Character n is the last digit of n, which makes a shifted field visible.
    for (int i = 1; i <= 80; ++i) eighty += static_cast<char>('0' + i % 10);
    DriverOutcome result = Edit(eighty, 2, 12, 77, 255, "");
    EXPECT_EQ(result.screen.Cells(2, 12, 77), eighty.substr(0, 77));
    EXPECT_EQ(result.screen.Attr(2, 12), 0x71);
    // The field covers columns 2 to 78, so 79 is the first cell outside it.
    EXPECT_EQ(result.screen.Attr(79, 12), 0x07);
    EXPECT_EQ(result.screen.cursor.substr(0, 4), "2,12");

    result = Edit(eighty, 2, 12, 77, 255, Key::kEnd);
    // End puts the cursor at position 81, past the text. The field moves on by its full 77 columns
    // and shows characters 78 to 80, then blanks; the cursor is at 81 - 77 = 4 in the field,
    // screen column 5.
    EXPECT_EQ(result.screen.Cells(2, 12, 77), eighty.substr(77) + std::string(74, ' '));
    EXPECT_EQ(result.screen.Attr(20, 12), 0x71);
    EXPECT_EQ(result.screen.cursor.substr(0, 4), "5,12");  // field column 4

    result = Edit(eighty, 2, 12, 77, 255, Key::kEnd + Key::kHome);
    EXPECT_EQ(result.screen.Cells(2, 12, 77), eighty.substr(0, 77));
}

TEST_F(LineEditorTest, AFieldAtTheLastColumnIsDrawnWhole) {
    // The field covers columns 71 to 80, so its last character lands in the last cell of the row.
    DriverOutcome result = Edit("abcdefghij", 71, 3, 10, 255, "");
    EXPECT_EQ(result.screen.Cells(71, 3, 10), "abcdefghij");
    // Nothing may wrap to the start of the next row.
    EXPECT_EQ(result.screen.Cells(1, 4, 10), std::string(10, ' '));
}

TEST_F(LineEditorTest, TheCursorShowsInsertAndOverwrite) {
    DriverOutcome result = Edit("abc", 2, 12, 77, 255, "");
    // The shape follows the blank in the cursor text as four hex digits, the start and end scan
    // lines: 0707 is a single line for insert, 0307 a taller block for overwrite.
    EXPECT_EQ(result.screen.cursor.substr(result.screen.cursor.find(' ') + 1), "0707");
    result = Edit("abc", 2, 12, 77, 255, Key::kIns);
    EXPECT_EQ(result.screen.cursor.substr(result.screen.cursor.find(' ') + 1), "0307");
    // The Insert state stays as the user left it.
    result = Edit("abc", 2, 12, 77, 255, Key::kIns + Key::kEnter);
    EXPECT_EQ(OutputValue(result.run.out, "insert="), "0");
}

TEST_F(LineEditorTest, AFieldOffTheScreenReturnsAtOnce) {
    struct Case {
        int x, y, w;
    };
    // The first field would end at column 70 + 12 - 1 = 81, the second lies below row 25, and the
    // third has no width.
    const Case cases[] = {{70, 12, 12}, {1, 26, 10}, {5, 5, 0}};
    for (const Case& c : cases) {
        DriverOutcome result = Edit("abc", c.x, c.y, c.w, 255, "");
        // With no keys to read, an editor that waited for one would end the driver with another
        // exit code; 0 shows that the call returned by itself.
        EXPECT_EQ(result.run.exit_code, 0) << c.x << "," << c.y << "," << c.w;
        EXPECT_EQ(OutputValue(result.run.out, "entered="), "0 text=[abc]");
    }
}

TEST_F(LineEditorTest, ThePromptReturnsTheInitialTextAfterEsc) {
    const std::string ninety(90, 'n');
    // Unlike the bare editor, which hands back the edited text after Esc, the prompt gives back
    // all 90 initial characters without the x.
    DriverOutcome result = Run({"prompt", "Title", ninety}, "x" + Key::kEsc);
    EXPECT_EQ(OutputValue(result.run.out, "result="), "[" + ninety + "]");
    // The field holds 70 characters: overwrite puts x in the last.
    result = Run({"prompt", "Title", ninety}, Key::kIns + Key::kEnd + "x" + Key::kEnter);
    // After Enter the text is the one cut to 70: End stays on the last character, so 69 n's are
    // left before the x.
    EXPECT_EQ(OutputValue(result.run.out, "result="), "[" + std::string(69, 'n') + "x]");
    // The box: frame 7..74 x 11..13 with its title, the field of 66 columns in 71h.
    result = Run({"prompt", "Title", "start"}, "");
    // No key closes the prompt, so the dump still has the box in it.
    ExpectGoldenScreen(result.screen, "prompt_box");
    // Closed, the screen under the box is back.
    result = Run({"prompt", "Title", "start"}, Key::kEnter);
    // Column 7, row 11 is the top left corner of the frame.
    EXPECT_EQ(result.screen.Cells(7, 11, 1), " ");
}

}  // namespace
