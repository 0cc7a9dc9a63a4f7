// Saved regions: what a window saves is what it puts back, cell for cell.
#include <vector>

#include "tests/screen/screen_fixture.h"

namespace {

using RegionsTest = ScreenTest;

// Every cell different: a character and an attribute from its position.
void FillPattern() {
    // Rows and columns count from 1. Characters run from '!' to 'z', so a patterned cell is never
    // a blank, and attributes stay below 0x80. Column 1 of row 1 gets '!' + 8, which is ')', and
    // attribute 4.
    for (int row = 1; row <= 25; ++row)
        for (int column = 1; column <= 80; ++column)
            SetScreenCell(column, row,
                          VideoCell{static_cast<std::uint8_t>('!' + (row * 7 + column) % 90),
                                    static_cast<std::uint8_t>((row * 3 + column) & 0x7F)});
}

// Cells are appended row by row, so the cell at a 1-based column and row has index (row - 1) * 80
// + (column - 1) in the 2000 that come back.
std::vector<VideoCell> WholeScreen() {
    std::vector<VideoCell> cells;
    for (int row = 1; row <= 25; ++row)
        for (int column = 1; column <= 80; ++column) cells.push_back(ScreenCell(column, row));
    return cells;
}

// Stops at the first difference and names it in where, which stays untouched when the screens
// match. Index 85 gives column 6, row 2. The length comes from a, so b must hold at least as many
// cells.
bool SameScreen(const std::vector<VideoCell>& a, const std::vector<VideoCell>& b,
                std::string& where) {
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].character != b[i].character || a[i].attribute != b[i].attribute) {
            where = "column " + std::to_string(i % 80 + 1) + ", row " + std::to_string(i / 80 + 1);
            return false;
        }
    }
    return true;
}

TEST_F(RegionsTest, NestedWindowsClosingInReverseOrderGiveBackEveryCell) {
    FillPattern();
    std::vector<VideoCell> host = WholeScreen();

    SavedRegion outer = SaveRegion(1 - 1, 5 - 1, 80 + 1, 18 + 1);  // the picker: outwards by 1
    DrawFramedWindow("QUILO 1.12", 15, kCaptionTop, 1, 5, 80, 18, 0x17, 1);
    std::vector<VideoCell> picker = WholeScreen();

    // The window covers columns 25 to 55 and rows 5 to 8. Zero-based corners 23, 3 and 57, 10 are
    // columns 24 to 58 and rows 4 to 11, which leaves room for the shadow at the right and below.
    SavedRegion middle = SaveRegion(25 - 2, 5 - 2, 55 + 2, 8 + 2);
    DrawFramedWindow("Delete Tagline?", 15, kCaptionTop, 25, 5, 55, 8, 0x17, 1);
    DrawShadow(25, 5, 55, 8, ShadowWidth::kNarrow);
    std::vector<VideoCell> question = WholeScreen();

    SavedRegion inner = SaveRegion(30 - 2, 7 - 2, 50 + 2, 9 + 2);
    DrawFramedWindow("Error", 15, kCaptionTop, 30, 7, 50, 9, 0x4F, 1);
    DrawShadow(30, 7, 50, 9, ShadowWidth::kWide);

    std::string where;
    // Last saved goes back first: inner holds cells of the question, and middle holds cells of the
    // picker. In another order, parts of a closed window would return to the screen.
    RestoreRegion(30 - 2, 7 - 2, 50 + 2, 9 + 2, inner);
    EXPECT_TRUE(SameScreen(WholeScreen(), question, where)) << where;
    // A restore empties the region, so each save serves one restore.
    EXPECT_TRUE(inner.bytes.empty());
    RestoreRegion(25 - 2, 5 - 2, 55 + 2, 8 + 2, middle);
    EXPECT_TRUE(SameScreen(WholeScreen(), picker, where)) << where;
    RestoreRegion(1 - 1, 5 - 1, 80 + 1, 18 + 1, outer);
    EXPECT_TRUE(SameScreen(WholeScreen(), host, where)) << where;
}

TEST_F(RegionsTest, CornersCountFromZeroAndRunsPastColumn79GoOnInTheNextRow) {
    FillPattern();
    SavedRegion saved = SaveRegion(78, 2, 81, 3);  // 4 cells per row from 1-based column 79
    // Both corners belong to the region: rows 2 and 3, columns 78 to 81, two bytes per cell, 16 in
    // all.
    ASSERT_EQ(saved.bytes.size(), 2u * 4 * 2);
    auto byte_of = [](int column, int row) { return ScreenCell(column, row).character; };
    // Each cell is stored as its character and then its attribute, so even offsets are characters
    // and odd ones attributes.
    EXPECT_EQ(saved.bytes[0], byte_of(79, 3));
    EXPECT_EQ(saved.bytes[2], byte_of(80, 3));
    EXPECT_EQ(saved.bytes[4], byte_of(1, 4));  // the run goes on in the next screen row
    EXPECT_EQ(saved.bytes[6], byte_of(2, 4));
    EXPECT_EQ(saved.bytes[7], ScreenCell(2, 4).attribute);
    // The second saved row starts again at the left corner, one screen row down, so the cells at
    // columns 1 and 2 of row 4 come from the first run only.
    EXPECT_EQ(saved.bytes[8], byte_of(79, 4));

    std::vector<VideoCell> before = WholeScreen();
    ClearRect(1, 1, 80, 25, 0x00);
    RestoreRegion(78, 2, 81, 3, saved);
    EXPECT_EQ(ScreenCell(80, 3).character, before[2 * 80 + 79].character);
    EXPECT_EQ(ScreenCell(2, 5).character, before[4 * 80 + 1].character);
    EXPECT_EQ(ScreenCell(1, 4).character, before[3 * 80 + 0].character);
    EXPECT_EQ(ScreenCell(2, 5).attribute, before[4 * 80 + 1].attribute);
    // The second run ends at column 2 of row 5, so this cell keeps the blank from ClearRect, which
    // the pattern could not have produced.
    EXPECT_EQ(ScreenCell(3, 5).character, ' ');  // not in the region
}

TEST_F(RegionsTest, AWindowAtTheScreensCornerSavesCellsBeforeTheScreenWithoutHarm) {
    FillPattern();
    std::vector<VideoCell> host = WholeScreen();
    // The top left corner is -1, -1. Counted as row * 80 + column, the first run starts 81 cells
    // before the screen and the second run 1 cell before it.
    SavedRegion saved = SaveRegion(1 - 2, 1 - 2, 20 + 2, 4 + 2);
    DrawFramedWindow("Corner", 15, kCaptionTop, 1, 1, 20, 4, 0x17, 1);
    DrawShadow(1, 1, 20, 4, ShadowWidth::kNarrow);
    RestoreRegion(1 - 2, 1 - 2, 20 + 2, 4 + 2, saved);
    std::string where;
    EXPECT_TRUE(SameScreen(WholeScreen(), host, where)) << where;
}

// A region turned over, in its rows or its columns, holds no cell: nothing is saved and
// nothing is put back. A single cell is two bytes.
TEST_F(RegionsTest, ARegionTurnedOverSavesAndRestoresNothing) {
    struct Case {
        int left, top, right, bottom;
        std::size_t bytes;
    };
    // With both directions turned over, width is 10 - 20 + 1 = -9 and height 5 - 8 + 1 = -2. Their
    // product is positive, so each must be checked by itself.
    const Case cases[] = {
        {10, 8, 20, 5, 0},   // upside down
        {20, 5, 10, 8, 0},   // right to left
        {20, 8, 10, 5, 0},   // both
        {10, 6, 10, 5, 0},   // one row too few
        {10, 5, 10, 5, 2},
    };
    for (const Case& c : cases) {
        FillPattern();
        const std::vector<VideoCell> before = WholeScreen();
        SavedRegion saved = SaveRegion(c.left, c.top, c.right, c.bottom);
        EXPECT_EQ(saved.bytes.size(), c.bytes) << c.left << "," << c.top << "," << c.right << "," << c.bottom;
        RestoreRegion(c.left, c.top, c.right, c.bottom, saved);
        std::string where;
        EXPECT_TRUE(SameScreen(WholeScreen(), before, where)) << where;
    }
}

}  // namespace
