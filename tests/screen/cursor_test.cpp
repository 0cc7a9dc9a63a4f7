// The video segment and the cursor shapes, in colour and in monochrome.
#include "tests/screen/screen_fixture.h"

namespace {

using CursorTest = ScreenTest;

TEST_F(CursorTest, TheEquipmentWordPicksTheSegment) {
    struct Case {
        std::uint16_t equipment;
        std::uint16_t segment;
    };
    const Case cases[] = {{0x0020, 0xB800}, {0x0030, 0xB000}, {0x0010, 0xB800}, {0x0000, 0xB800},
                          {0x4431, 0xB000}, {0x4421, 0xB800}};
    for (const Case& c : cases) {
        StartMachine(BiosData{.equipment_word = c.equipment});
        EXPECT_EQ(VideoSegment(), c.segment) << std::hex << c.equipment;
    }
}

TEST_F(CursorTest, InColourTheShapesAreKeptAndShown) {
    cursor = StartMachine(BiosData{.cursor_shape = 0x0607});
    EXPECT_EQ(cursor.CursorShape, 0x0607);
    HideCursor();
    EXPECT_EQ(Bios.cursor_shape, 0x2000);
    ShowCursor(cursor);
    EXPECT_EQ(Bios.cursor_shape, 0x0607);
    InsertCursor(cursor);
    EXPECT_EQ(Bios.cursor_shape, 0x0707);
    OverwriteCursor(cursor);
    EXPECT_EQ(Bios.cursor_shape, 0x0307);
    HideCursor();
    ShowCursor(cursor);  // after an edit the cursor comes back with the editor's last shape
    EXPECT_EQ(Bios.cursor_shape, 0x0307);
    EXPECT_EQ(SetCursorShape(cursor, 0x0707), 0x0307);
}

TEST_F(CursorTest, InMonochromeTheShapesAreFixed) {
    BiosSetVideoMode(7);
    EXPECT_EQ(SetCursorShape(cursor, 0x0707), 0x0607);  // the shape found at start-up
    EXPECT_EQ(cursor.CursorShape, 0);
    ShowCursor(cursor);
    EXPECT_EQ(Bios.cursor_shape, 0x0B0C);
    HideCursor();
    EXPECT_EQ(Bios.cursor_shape, 0x0000);
    OverwriteCursor(cursor);
    EXPECT_EQ(Bios.cursor_shape, 0x0B0C);
}

}  // namespace
