// The run-time library's text window as the line editor uses it.
#include "platform/crt_window.h"
#include "tests/screen/screen_fixture.h"

namespace {

class CrtWindowTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        Window(1, 1, 80, 25);
        TextAttr = 0x07;
        for (int row = 1; row <= 25; ++row) WriteAt(RepeatChar('#', 80), 1, row, 0x07);
    }
};

TEST_F(CrtWindowTest, WritesStayInTheWindowAndMoveTheCursor) {
    Window(10, 5, 19, 6);
    TextAttr = 0x71;
    ClrScr();
    EXPECT_EQ(RowText(9, 5, 12), "#          #");
    CrtWrite("abc");
    EXPECT_EQ(RowText(10, 5, 4), "abc ");
    EXPECT_EQ(RowAttributes(10, 5, 3), std::string(3, '\x71'));
    EXPECT_EQ(WhereX(), 4);
    EXPECT_EQ(Bios.cursor_column, 12);  // 0-based: column 13
    EXPECT_EQ(Bios.cursor_row, 4);
    GotoXY(9, 1);
    CrtWrite("xyz");  // past the right edge: the next line's start
    EXPECT_EQ(RowText(18, 5, 3), "xy#");
    EXPECT_EQ(RowText(10, 6, 2), "z ");
    EXPECT_EQ(WhereY(), 2);
}

TEST_F(CrtWindowTest, WritingTheLastCellOfAOneRowWindowScrollsItUnlessTheWindowIsWidened) {
    Window(10, 5, 14, 5);
    TextAttr = 0x71;
    CrtWrite("abcde");  // the fifth character wraps, and the one row scrolls away
    EXPECT_EQ(RowText(10, 5, 5), "     ");

    Window(10, 5, 15, 5);  // the editor's way: one column more while it writes
    CrtWrite("abcde");
    Window(10, 5, 14, 5);
    EXPECT_EQ(RowText(10, 5, 6), "abcde#");
    EXPECT_EQ(RowText(9, 4, 7), "#######");
    EXPECT_EQ(RowText(9, 6, 7), "#######");
}

TEST_F(CrtWindowTest, ClrEolBlanksFromTheCursorToTheWindowsEdge) {
    Window(10, 5, 19, 5);
    TextAttr = 0x1F;
    GotoXY(4, 1);
    ClrEol();
    EXPECT_EQ(RowText(10, 5, 11), "###       #");
    EXPECT_EQ(RowAttributes(13, 5, 7), std::string(7, '\x1F'));
    EXPECT_EQ(WhereX(), 4);
}

TEST_F(CrtWindowTest, CornersOutsideTheScreenLeaveTheWindowAsItWas) {
    Window(10, 5, 19, 6);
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
