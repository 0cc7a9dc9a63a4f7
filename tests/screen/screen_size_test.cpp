// A video buffer larger than 80 x 25, as a larger terminal gives it: the kit writes, clears,
// saves and shades on the page of that size, row after row of its own width.
#include "platform/pc/crt_window.h"
#include "screen/boxes.h"
#include "tests/screen/screen_fixture.h"

namespace {

// The size set here is global and outlives a test, so TearDown puts 80 x 25 back before the base
// class cleans up; otherwise the next test would start on a page of the wrong width.
class ScreenSizeTest : public ScreenTest {
protected:
    void TearDown() override {
        SetScreenSize(kScreenColumns, kScreenRows);
        BiosSetVideoMode(3);
        ScreenTest::TearDown();
    }
    // The size is set first, because the mode switch lays out and blanks the page with whatever
    // size stands then.
    void UseSize(int columns, int rows) {
        SetScreenSize(columns, rows);
        BiosSetVideoMode(3);
    }
};

TEST_F(ScreenSizeTest, ThePageTakesTheTerminalsSizeWithinItsBounds) {
    struct Case {
        int columns, rows;
        int page_columns, page_rows;
    };
    // A cell takes two bytes, so 200 columns take 400 bytes a row, and 65536 / 400 leaves 163
    // whole rows.
    const Case cases[] = {
        {120, 40, 120, 40},
        {80, 24, 80, 25},    // never less than 80 x 25
        {40, 10, 80, 25},
        {0, 0, 80, 25},
        {300, 60, 255, 60},  // the cursor's column is one byte
        {200, 200, 200, 163},  // 64 KB of video segment
        {81, 26, 81, 26},
    };
    for (const Case& c : cases) {
        SetScreenSize(c.columns, c.rows);
        EXPECT_EQ(ScreenColumns(), c.page_columns) << c.columns << " x " << c.rows;
        EXPECT_EQ(ScreenRows(), c.page_rows) << c.columns << " x " << c.rows;
    }
}

TEST_F(ScreenSizeTest, TheModeSwitchBlanksTheWholeLargerPage) {
    UseSize(120, 40);
    // This is the page's last cell, index 39 * 120 + 119 = 4799, which a clear of only 80 x 25 =
    // 2000 cells would miss.
    WriteAt("x", 120, 40, 0x1F);
    EXPECT_EQ(ScreenCell(120, 40).character, 'x');
    BiosSetVideoMode(3);
    EXPECT_EQ(Bios.column_count, 120);
    EXPECT_EQ(ScreenCell(120, 40).character, ' ');
    EXPECT_EQ(ScreenCell(120, 40).attribute, 0x07);
    EXPECT_EQ(ScreenRowCount(), 40);
}

TEST_F(ScreenSizeTest, CellsLandOnTheRowsOfTheLargerPage) {
    UseSize(120, 40);
    WriteAt("ab", 119, 30, 0x1F);
    EXPECT_EQ(RowText(119, 30, 2), "ab");
    EXPECT_EQ(ReadCell(120, 30).character, 'b');
    // From row 37 the letters v to y fill rows 37 to 40. The z must vanish, not wrap to the top of
    // the next column, which is checked below.
    WriteVertical("vwxyz", 100, 37, 0x1F);  // down to the last row and no further
    EXPECT_EQ(ScreenCell(100, 40).character, 'y');
    EXPECT_EQ(ScreenCell(101, 1).character, ' ');
    ClearRect(90, 35, 120, 40, 0x4E);
    EXPECT_EQ(RowAttributes(90, 40, 31), std::string(31, '\x4E'));
    EXPECT_EQ(ScreenCell(89, 40).attribute, 0x07);
}

TEST_F(ScreenSizeTest, WindowsSaveShadeAndRestoreOnTheLargerPage) {
    UseSize(120, 40);
    WriteAt("keep", 101, 33, 0x1F);
    // The region must enclose the shadow as well as the frame: the shadow reaches column 111 and
    // row 36.
    SavedRegion saved = SaveRegion(99, 29, 119, 39);
    DrawFrame(101, 31, 110, 35, 0x17, 1);
    DrawShadow(101, 31, 110, 35, ShadowWidth::kNarrow);
    EXPECT_EQ(RowAttributes(111, 32, 1) + RowAttributes(111, 35, 1), "\x08\x08");
    EXPECT_EQ(RowAttributes(103, 36, 9), std::string(9, '\x08'));
    EXPECT_EQ(ScreenCell(111, 31).attribute, 0x07);
    RestoreRegion(99, 29, 119, 39, saved);
    EXPECT_EQ(RowText(101, 33, 4), "keep");
    EXPECT_EQ(ScreenCell(111, 32).attribute, 0x07);
    EXPECT_EQ(ScreenCell(103, 36).attribute, 0x07);
}

TEST_F(ScreenSizeTest, AMessageBoxIsCentredWithTheEightyColumnsItWasPlacedOn) {
    struct Case {
        int columns;
        std::size_t left;  // 0-based column of the box's corner
    };
    // The box moves right by half the extra columns, rounded down: 9 + (120 - 80) / 2 = 29, and
    // 121 columns give 41 / 2 = 20, so 29 again.
    const Case cases[] = {{80, 9}, {120, 29}, {121, 29}};
    for (const Case& c : cases) {
        UseSize(c.columns, 30);
        // The key is queued beforehand, since the test cannot type while MessageBox has control.
        TypeKeys(" ");
        MessageBox("Something went wrong", 10, 10, 70, 12, 0x4F);
        const std::string row = LoggedRow(LastLoggedScreen(), 10);
        EXPECT_EQ(row.find('\xDA'), c.left) << c.columns;
        EXPECT_EQ(row.find('\xBF'), c.left + 60) << c.columns;
    }
}

TEST_F(ScreenSizeTest, TheCrtWindowMayCoverTheLargerPage) {
    UseSize(120, 40);
    Window(1, 1, 120, 40);
    EXPECT_EQ(CurrentWindow().right, 120);
    EXPECT_EQ(CurrentWindow().bottom, 40);
    Window(1, 1, 121, 40);
    EXPECT_EQ(CurrentWindow().right, 120);
    // The window is put back within 80 x 25 before TearDown shrinks the page.
    Window(1, 1, 80, 25);
}

}  // namespace
