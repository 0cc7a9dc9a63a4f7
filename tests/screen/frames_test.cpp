// Frames, captions and shadows, cell by cell.
#include "tests/screen/screen_fixture.h"

namespace {

using FramesTest = ScreenTest;

// The codes are taken as int because values above 0x7F would be a narrowing error in a braced list
// of signed char; the cast then keeps the byte.
std::string Bytes(std::initializer_list<int> codes) {
    std::string bytes;
    for (int code : codes) bytes += static_cast<char>(code);
    return bytes;
}

// The frame covers columns and rows 2..5 of a field of '#', so columns 1 and 6 must still show '#'
// beside each of its rows.
TEST_F(FramesTest, EachStyleDrawsItsCornersAndLinesAndStylesAbove4AreSingle) {
    struct Case {
        int style;
        std::string top, middle, bottom;
    };
    // Style 0 still overwrites its cells, with blanks. Style 3 takes its horizontal lines from
    // style 2 and its vertical ones from style 1, and style 4 the other way round. Style 7 stands
    // for the numbers above 4 and expects the same bytes as style 1.
    const Case cases[] = {
        {0, "    ", "    ", "    "},
        {1,
         Bytes({0xDA, 0xC4, 0xC4, 0xBF}),
         Bytes({0xB3, ' ', ' ', 0xB3}),
         Bytes({0xC0, 0xC4, 0xC4, 0xD9})},
        {2,
         Bytes({0xC9, 0xCD, 0xCD, 0xBB}),
         Bytes({0xBA, ' ', ' ', 0xBA}),
         Bytes({0xC8, 0xCD, 0xCD, 0xBC})},
        {3,
         Bytes({0xD5, 0xCD, 0xCD, 0xB8}),
         Bytes({0xB3, ' ', ' ', 0xB3}),
         Bytes({0xD4, 0xCD, 0xCD, 0xBE})},
        {4,
         Bytes({0xD6, 0xC4, 0xC4, 0xB7}),
         Bytes({0xBA, ' ', ' ', 0xBA}),
         Bytes({0xD3, 0xC4, 0xC4, 0xBD})},
        {7,
         Bytes({0xDA, 0xC4, 0xC4, 0xBF}),
         Bytes({0xB3, ' ', ' ', 0xB3}),
         Bytes({0xC0, 0xC4, 0xC4, 0xD9})},
    };
    for (const Case& c : cases) {
        // Refilled for each style, since a frame left by the previous pass could hide cells that
        // this one failed to draw.
        for (int row = 1; row <= 6; ++row) WriteAt(RepeatChar('#', 6), 1, row, 0x07);
        DrawFrame(2, 2, 5, 5, 0x1F, c.style);
        EXPECT_EQ(RowText(1, 2, 6), "#" + c.top + "#") << "style " << c.style;
        EXPECT_EQ(RowText(1, 3, 6), "#" + c.middle + "#") << "style " << c.style;
        EXPECT_EQ(RowText(1, 4, 6), "#" + c.middle + "#") << "style " << c.style;
        EXPECT_EQ(RowText(1, 5, 6), "#" + c.bottom + "#") << "style " << c.style;
        // Columns 3 and 4 lie inside the frame, so this also requires the interior to be cleared
        // in the frame's attribute.
        EXPECT_EQ(RowAttributes(2, 3, 4), std::string(4, '\x1F')) << "style " << c.style;
    }
}

TEST_F(FramesTest, AVerticalSideOfAWindowReachingBelowTheScreenStopsAtRow25) {
    // Rows 20..30 are asked for, so both sides have to be cut after six cells.
    DrawFrame(10, 20, 20, 30, 0x07, 1);
    EXPECT_EQ(ScreenCell(10, 25).character, 0xB3);
    EXPECT_EQ(ScreenCell(20, 25).character, 0xB3);
    // Row 26 would be the first cells of video memory's next page of rows.
    EXPECT_EQ(VideoPeek(kColourSegment, (25 * 80 + 9) * 2), ' ');
    // Two bytes per cell: 25 full rows plus 19 cells give offset 4038, right under the side in
    // column 20.
    EXPECT_EQ(VideoPeek(kColourSegment, (25 * 80 + 19) * 2), ' ');
}

TEST_F(FramesTest, TheHelpCaptionStandsAt37To42InTheFrameAndCaptionColours) {
    DrawFrame(2, 4, 79, 15, 0x1E, 1);
    // The word and its two brackets take six cells, 37..42, leaving 35 columns of line on the left
    // and 37 on the right, one column left of the exact centre. The 15 replaces the foreground of
    // 0x1E, giving 0x1F.
    FrameCaption("Help", 15, kCaptionTop, 2, 4, 79, 15, 0x1E, 1);
    EXPECT_EQ(ScreenCell(36, 4).character, 0xC4);
    EXPECT_EQ(ScreenCell(37, 4).character, 0xB4);
    EXPECT_EQ(RowText(38, 4, 4), "Help");
    EXPECT_EQ(ScreenCell(42, 4).character, 0xC3);
    EXPECT_EQ(ScreenCell(43, 4).character, 0xC4);
    // The brackets in the frame's colour, the word in white on the frame's background.
    EXPECT_EQ(ScreenCell(37, 4).attribute, 0x1E);
    EXPECT_EQ(RowAttributes(38, 4, 4), std::string(4, '\x1F'));
    EXPECT_EQ(ScreenCell(42, 4).attribute, 0x1E);
    // The texts after it keep their own highlight colour.
    WriteHighlighted("~x~", 5, 8, 0x17);
    // A caption colour that leaked into later highlighting would show here as 0x1F.
    EXPECT_EQ(ScreenCell(5, 8).attribute, 0x1E);
}

TEST_F(FramesTest, ACaptionGoesOnTheBottomLineOrNowhere) {
    DrawFramedWindow("Hi", 15, kCaptionBottom, 1, 1, 20, 5, 0x07, 1);
    // As with the longer caption, the word stands one column left of centre: 8 columns before it
    // and 10 after it.
    EXPECT_EQ(RowText(9, 5, 2), "Hi");
    EXPECT_EQ(RowText(2, 1, 18), std::string(18, '\xC4'));

    // Blanking the screen first means that both lines checked below must come from the second
    // call.
    BiosSetVideoMode(3);
    // Position 2 names neither line, so the frame is drawn unbroken and the caption is dropped
    // without an error.
    DrawFramedWindow("Hi", 15, 2, 1, 1, 20, 5, 0x07, 1);
    EXPECT_EQ(RowText(2, 1, 18), std::string(18, '\xC4'));
    EXPECT_EQ(RowText(2, 5, 18), std::string(18, '\xC4'));
}

// Which cells of rows 2..7, columns 1..10 around the window (columns 4..7, rows 4..5) are
// shadowed, one line per row.
std::string ShadowPicture() {
    // A cell counts as shadowed by its attribute alone, and 0x08 has to match the colour in the
    // ShadowForm used below. Untouched cells are 0x07.
    std::string picture;
    for (int row = 2; row <= 7; ++row) {
        for (int column = 1; column <= 10; ++column)
            picture += ScreenCell(column, row).attribute == 0x08 ? 's' : '.';
        picture += '\n';
    }
    return picture;
}

TEST_F(FramesTest, ShadowsFallToTheirCornerInEveryStyleNarrowAndWide) {
    struct Case {
        int style;
        ShadowWidth width;
        const char* picture;  // rows 2..7, columns 1..10; the window is columns 4..7, rows 4..5
    };
    // The shadow is one row high in both widths, while its side is one column wide when narrow and
    // two when wide. Style 2 falls to the bottom right: the side skips the window's first row and
    // starts at row 5 in column 8, and the lower strip skips two columns and runs over 6..8, or
    // 6..9 when wide. Styles 1, 3 and 4 mirror this to the bottom left, top left and top right.
    // Styles 0 and 5 cast none.
    const Case cases[] = {
        {1, ShadowWidth::kNarrow,
         "..........\n..........\n..........\n..s.......\n..sss.....\n..........\n"},
        {1, ShadowWidth::kWide,
         "..........\n..........\n..........\n.ss.......\n.ssss.....\n..........\n"},
        {2, ShadowWidth::kNarrow,
         "..........\n..........\n..........\n.......s..\n.....sss..\n..........\n"},
        {2, ShadowWidth::kWide,
         "..........\n..........\n..........\n.......ss.\n.....ssss.\n..........\n"},
        {3, ShadowWidth::kNarrow,
         "..........\n..sss.....\n..s.......\n..........\n..........\n..........\n"},
        {3, ShadowWidth::kWide,
         "..........\n.ssss.....\n.ss.......\n..........\n..........\n..........\n"},
        {4, ShadowWidth::kNarrow,
         "..........\n.....sss..\n.......s..\n..........\n..........\n..........\n"},
        {4, ShadowWidth::kWide,
         "..........\n.....ssss.\n.......ss.\n..........\n..........\n..........\n"},
        {0, ShadowWidth::kWide,
         "..........\n..........\n..........\n..........\n..........\n..........\n"},
        {5, ShadowWidth::kNarrow,
         "..........\n..........\n..........\n..........\n..........\n..........\n"},
    };
    for (const Case& c : cases) {
        BiosSetVideoMode(3);
        // Column 9 of row 5 is shadowed in the wide style 2 case, so there the 'a' shows that a
        // shadow changes the attribute and keeps the character. Writing in 0x07 leaves the picture
        // unaffected.
        WriteAt("ab", 9, 5, 0x07);
        DrawShadow(4, 4, 7, 5, c.width, ShadowForm{static_cast<std::uint8_t>(c.style), 8});
        EXPECT_EQ(ShadowPicture(), c.picture) << "style " << c.style << " wide "
                                              << (c.width == ShadowWidth::kWide);
        EXPECT_EQ(RowText(9, 5, 2), "ab");  // characters stay
    }
}

}  // namespace
