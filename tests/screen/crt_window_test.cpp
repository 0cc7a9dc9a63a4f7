// The run-time library's text window as the line editor uses it.
#include "platform/pc/crt_window.h"
#include "tests/screen/screen_fixture.h"

namespace {

class CrtWindowTest : public ScreenTest {
protected:
    // The rows of '#' in 0x07 make a cleared cell tell itself apart from an untouched one, which a
    // blank screen could not. They are written after the base fixture has set up the screen.
    void SetUp() override {
        ScreenTest::SetUp();
        Window(1, 1, 80, 25);
        TextAttr = 0x07;
        for (int row = 1; row <= 25; ++row) WriteAt(RepeatChar('#', 80), 1, row, 0x07);
    }
};

TEST_F(CrtWindowTest, ClrScrBlanksTheWindowAndPutsTheCursorAtItsTopLeft) {
    // Ten columns by two rows: the '#' left in columns 9 and 20 and the whole of row 7 prove that
    // clearing stops at the edges.
    Window(10, 5, 19, 6);
    GotoXY(5, 2);
    TextAttr = 0x71;
    ClrScr();
    EXPECT_EQ(RowText(9, 5, 12), "#          #");
    EXPECT_EQ(RowText(9, 6, 12), "#          #");
    EXPECT_EQ(RowText(9, 7, 12), "############");
    EXPECT_EQ(RowAttributes(10, 5, 10), std::string(10, '\x71'));
    EXPECT_EQ(WhereX(), 1);
    EXPECT_EQ(WhereY(), 1);
    EXPECT_EQ(Bios.cursor_column, 9);  // 0-based: column 10
    EXPECT_EQ(Bios.cursor_row, 4);
    // Counted from the window's corner: column 10 + 9 - 1 = 18 and row 5 + 2 - 1 = 6, so 17 and 5
    // when 0-based.
    GotoXY(9, 2);
    EXPECT_EQ(Bios.cursor_column, 17);
    EXPECT_EQ(Bios.cursor_row, 5);
}

TEST_F(CrtWindowTest, AWindowPutsTheCursorAtItsTopLeft) {
    GotoXY(40, 20);
    Window(10, 5, 19, 6);
    EXPECT_EQ(WhereX(), 1);
    EXPECT_EQ(WhereY(), 1);
    EXPECT_EQ(Bios.cursor_column, 9);  // 0-based: column 10
    EXPECT_EQ(Bios.cursor_row, 4);
}

TEST_F(CrtWindowTest, ClrEolBlanksFromTheCursorToTheWindowsEdge) {
    Window(10, 5, 19, 5);
    TextAttr = 0x1F;
    GotoXY(4, 1);
    ClrEol();
    // Window column 4 is screen column 13, so the seven cells 13..19 go blank and column 20 keeps
    // its '#'.
    EXPECT_EQ(RowText(10, 5, 11), "###       #");
    EXPECT_EQ(RowAttributes(13, 5, 7), std::string(7, '\x1F'));
    EXPECT_EQ(WhereX(), 4);
}

TEST_F(CrtWindowTest, CornersOutsideTheScreenLeaveTheWindowAsItWas) {
    Window(10, 5, 19, 6);
    // Each call breaks one rule: left below 1, right above 80, left greater than right.
    Window(0, 1, 80, 25);
    Window(1, 1, 81, 25);
    Window(5, 5, 4, 6);
    TextWindow window = CurrentWindow();
    EXPECT_EQ(window.left, 10);
    EXPECT_EQ(window.right, 19);
    EXPECT_EQ(window.bottom, 6);
    GotoXY(11, 1);  // beyond the window's width
    EXPECT_EQ(WhereX(), 1);
    EXPECT_EQ(ScreenRowCount(), 25);
}

}  // namespace
