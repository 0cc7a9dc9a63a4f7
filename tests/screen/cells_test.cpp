// Cell output: where the characters land and which attribute each one gets.
#include "tests/screen/screen_fixture.h"

namespace {

using CellsTest = ScreenTest;

TEST_F(CellsTest, WriteAtGoesOnAtTheStartOfTheNextRowAndDropsTheBlinkBit) {
    // Five characters from column 78 put ABC in columns 78 to 80 and DE in columns 1 and 2 of row
    // 4. Bit 7 of 0x9E is cleared on the way, so the cells hold 0x1E.
    WriteAt("ABCDE", 78, 3, 0x9E);
    EXPECT_EQ(RowText(78, 3, 3), "ABC");
    EXPECT_EQ(RowText(1, 4, 2), "DE");
    EXPECT_EQ(RowAttributes(78, 3, 3), std::string(3, '\x1E'));
    EXPECT_EQ(RowAttributes(1, 4, 2), std::string(2, '\x1E'));
    EXPECT_EQ(ScreenCell(3, 4).character, ' ');
}

// Setting the video mode blanks every cell of the screen, the last column and row among them,
// in light grey on black, and puts the cursor at the top left.
TEST_F(CellsTest, SettingTheVideoModeBlanksEveryCell) {
    for (int row = 1; row <= 25; ++row)
        for (int column = 1; column <= 80; ++column) SetScreenCell(column, row, VideoCell{'#', 0x4E});
    BiosSetCursorPosition(10, 12);
    BiosSetVideoMode(3);
    for (int row = 1; row <= 25; ++row) {
        EXPECT_EQ(RowText(1, row, 80), std::string(80, ' ')) << row;
        EXPECT_EQ(RowAttributes(1, row, 80), std::string(80, '\x07')) << row;
    }
    EXPECT_EQ(Bios.cursor_column, 0);
    EXPECT_EQ(Bios.cursor_row, 0);
}

TEST_F(CellsTest, WriteAtOfAnEmptyTextWritesNothingAndLeavesTheCursor) {
    // The second, non-empty write matters here: it shows that real output leaves the BIOS cursor
    // alone too, not just an empty text.
    BiosSetCursorPosition(5, 6);
    WriteAt("", 10, 10, 0x1F);
    WriteAt("x", 10, 11, 0x1F);
    EXPECT_EQ(ScreenCell(10, 10).attribute, 0x07);
    EXPECT_EQ(Bios.cursor_column, 5);
    EXPECT_EQ(Bios.cursor_row, 6);
}

TEST_F(CellsTest, WriteAtFollowsTheBiosColumnCountAndTheMonochromeSegment) {
    StartMachine(BiosData{.column_count = 40});
    WriteAt("Q", 1, 2, 0x07);  // offset 80: cell 41 of row 1 on an 80-column screen
    EXPECT_EQ(ScreenCell(41, 1).character, 'Q');

    StartMachine(BiosData{.video_mode = 7});
    WriteAt("M", 1, 1, 0x07);
    EXPECT_EQ(VideoPeek(kMonochromeSegment, 0), 'M');
    EXPECT_EQ(VideoPeek(kColourSegment, 0), ' ');
}

TEST_F(CellsTest, OffTheScreenWritesLandInVideoMemoryAndNowhereElse) {
    WriteAt("ab", 0, 1, 0x07);  // the cell before the first one wraps to the segment's end
    // Column 0 of row 1 is byte (0 - 1) * 2 = -2, which is 0xFFFE in 16 bits; the next cell is
    // then offset 0.
    EXPECT_EQ(VideoPeek(kColourSegment, 0xFFFE), 'a');
    EXPECT_EQ(ScreenCell(1, 1).character, 'b');
    // Row 400 starts at byte 399 * 160 = 63840 and 255 cells take 510 more, so the run ends at
    // 64350, short of the point where it would wrap round onto the screen.
    WriteAt(RepeatChar('z', 255), 1, 400, 0x07);  // far below the screen: no crash
    EXPECT_EQ(ScreenCell(1, 25).character, ' ');
}

TEST_F(CellsTest, WriteHighlightedShowsTheWordBetweenTildesInTheHighlightForeground) {
    // The tildes take no cells: 27 characters fill the 25 columns 3 to 27, which is why column 28
    // must still be blank.
    WriteHighlighted(" ~Enter~     Select tagline", 3, 7, 0x17);
    EXPECT_EQ(RowText(3, 7, 25), " Enter     Select tagline");
    EXPECT_EQ(ScreenCell(28, 7).character, ' ');
    EXPECT_EQ(ScreenCell(3, 7).attribute, 0x17);
    EXPECT_EQ(RowAttributes(4, 7, 5), std::string(5, '\x1E'));  // yellow on blue
    EXPECT_EQ(RowAttributes(9, 7, 19), std::string(19, '\x17'));
}

TEST_F(CellsTest, WriteCentredUsesLengthAndRunsAndFallsBackToTheLeftEdge) {
    struct Case {
        const char* text;
        int x1, x2, expected_start;
    };
    // The start is x1 + (x2 - x1 - (L - R)) div 2, where L counts the tildes and R is 1 without
    // them and 2 for ~ab~cd. That text therefore starts one column left of abcd. With 12
    // characters in 5..14 the difference goes negative, and x1 is used.
    const Case cases[] = {
        {"abcd", 1, 10, 4},       // no tildes: exactly centred, (9 - 3) div 2 = 3
        {"abc", 1, 10, 4},        // (9 - 2) div 2 = 3
        {"~ab~cd", 1, 10, 3},     // L 6, R 2: (9 - 4) div 2 = 2
        {"0123456789", 5, 14, 5}, // as long as the span: from x1
        {"0123456789AB", 5, 14, 5},
    };
    for (const Case& c : cases) {
        // Setting the mode blanks the screen; otherwise the scan below could stop at the text of
        // the case before.
        BiosSetVideoMode(3);
        WriteCentred(c.text, c.x1, c.x2, 2, 0x07);
        // On a blank row the scan ends at 81, which matches no expected start.
        int first = 1;
        while (first <= 80 && ScreenCell(first, 2).character == ' ') ++first;
        EXPECT_EQ(first, c.expected_start) << c.text << " in " << c.x1 << ".." << c.x2;
    }
}

TEST_F(CellsTest, WriteVerticalStopsAtRow25) {
    WriteVertical("123456", 80, 22, 0x07);
    EXPECT_EQ(ScreenCell(80, 22).character, '1');
    EXPECT_EQ(ScreenCell(80, 25).character, '4');
    // Nothing spills into video memory below the screen.
    EXPECT_EQ(VideoPeek(kColourSegment, 4000), ' ');
    // Byte 4158 is column 80 of row 26, where the 5 would land if the text went on.
    EXPECT_EQ(VideoPeek(kColourSegment, 4000 + 158), ' ');
}

TEST_F(CellsTest, ClearRectBlanksOnlyTheRectangle) {
    for (int row = 1; row <= 25; ++row) WriteAt(RepeatChar('#', 80), 1, row, 0x07);
    // Both corners belong to the rectangle, so columns 5 to 7 go blank and one # is left on either
    // side.
    ClearRect(5, 3, 7, 4, 0x30);
    EXPECT_EQ(RowText(4, 3, 5), "#   #");
    EXPECT_EQ(RowText(4, 4, 5), "#   #");
    EXPECT_EQ(RowAttributes(5, 4, 3), std::string(3, '\x30'));
    EXPECT_EQ(RowText(4, 5, 5), "#####");
}

TEST_F(CellsTest, PaintAttrRunsAlongTheRowWithStep2AndDownTheColumnWith160) {
    WriteAt("abc", 10, 5, 0x07);
    PaintAttr(0x4F, 10, 5, 3, kStepAlongRow);
    EXPECT_EQ(RowText(10, 5, 3), "abc");
    EXPECT_EQ(RowAttributes(10, 5, 4), std::string("\x4F\x4F\x4F\x07"));
    PaintAttr(0x2A, 20, 1, 3, StepDownColumn());
    EXPECT_EQ(ScreenCell(20, 3).attribute, 0x2A);
    EXPECT_EQ(ScreenCell(20, 4).attribute, 0x07);
    EXPECT_EQ(ScreenCell(21, 1).attribute, 0x07);
}

TEST_F(CellsTest, ReadCellReadsFromVideoSegment) {
    WriteAt("R", 3, 2, 0x1C);
    VideoCell cell = ReadCell(3, 2);
    EXPECT_EQ(cell.character, 'R');
    EXPECT_EQ(cell.attribute, 0x1C);
    StartMachine(BiosData{.equipment_word = 0x0030});  // a monochrome adapter: its memory lies elsewhere
    EXPECT_EQ(ReadCell(3, 2).character, ' ');
}

TEST(AttributesTest, HelpersSplitAndSwapTheColours) {
    struct Case {
        std::uint8_t attr, foreground, background, inverse;
    };
    const Case cases[] = {
        {0x17, 0x07, 0x01, 0x71},
        {0x1B, 0x0B, 0x01, 0xB1},  // a bright foreground becomes a background with bit 7
        {0x9E, 0x0E, 0x01, 0xE1},  // the blink bit is no colour
        {0x00, 0x00, 0x00, 0x00},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FgOf(c.attr), c.foreground) << int(c.attr);
        EXPECT_EQ(BgOf(c.attr), c.background) << int(c.attr);
        EXPECT_EQ(InverseAttr(c.attr), c.inverse) << int(c.attr);
    }
    // Foreground comes first: 17 * 16 + 15 = 0x11F, of which the low byte is kept.
    EXPECT_EQ(MakeAttr(15, 17), 0x1F);  // taken to 8 bits
    EXPECT_EQ(RepeatChar('-', 3), Text("---"));
    EXPECT_TRUE(RepeatChar('-', 0).empty());
    // The length is capped, not wrapped: 300 taken to 8 bits would give 44.
    EXPECT_EQ(RepeatChar('-', 300).size(), 255u);
}

}  // namespace
