// The bar, the vertical menu, the key wait and the two boxes, driven by typed keys.
#include "tests/screen/screen_fixture.h"
#include "tests/support/key_script.h"

namespace {

using BoxesTest = ScreenTest;

using Key::kUp, Key::kDown;

// text with the given number of blanks on each side.
std::string Padded(const std::string& text, int blanks) {
    return std::string(blanks, ' ') + text + std::string(blanks, ' ');
}

TEST_F(BoxesTest, TheBarSavesOneCellMoreThanItPaintsAndPutsAllBack) {
    WriteAt("abcdefgh", 10, 6, 0x17);
    PaintAttr(0x1E, 14, 6, 1, kStepAlongRow);
    BarSave saved;
    BarOn(10, 6, 4, 0x70, saved);
    EXPECT_EQ(RowAttributes(10, 6, 5), std::string("\x70\x70\x70\x70\x1E"));
    EXPECT_EQ(RowText(10, 6, 8), "abcdefgh");
    PaintAttr(0x4F, 14, 6, 1, kStepAlongRow);  // the saved cell beyond the bar changes meanwhile
    BarOff(saved);
    EXPECT_EQ(RowAttributes(10, 6, 5), std::string("\x17\x17\x17\x17\x1E"));
}

TEST_F(BoxesTest, WaitKeyGivesTheKeysAsciiAndScanCode) {
    struct Case {
        std::string bytes;
        std::uint8_t ascii, scan;
    };
    const Case cases[] = {{"a", 'a', 0x1E}, {"\r", 13, 0x1C}, {"\x1bOP", 0, 0x3B}, {kUp, 0, 0x48}};
    for (const Case& c : cases) {
        TypeKeys(c.bytes);
        const KeyPress key = WaitKey();
        EXPECT_EQ(key.ascii, c.ascii) << c.bytes;
        EXPECT_EQ(key.scan, c.scan) << c.bytes;
    }
}

TEST_F(BoxesTest, InsTogglesTheInsertStateAsTheKeyIsRead) {
    SetKeyboardInsertState(true);
    TypeKeys("\x1b[2~a\x1b[2~");
    KeyPress key = BiosReadKey();
    EXPECT_EQ(key.scan, ScanCode::kIns);
    EXPECT_FALSE(KeyboardInsertState());
    BiosReadKey();
    EXPECT_FALSE(KeyboardInsertState());
    EXPECT_TRUE(BiosKeyWaiting());  // the BIOS has taken the key in already
    EXPECT_TRUE(KeyboardInsertState());
    BiosReadKey();
    EXPECT_EQ(Bios.keyboard_flags, 0x80);
}

TEST_F(BoxesTest, VerticalMenuWrapsAndAnswersWithTheRowNumber) {
    struct Case {
        std::string keys;
        int result;
    };
    const Case cases[] = {
        {kUp + "\r", 2},              // Up on the first row goes to the last
        {kDown + kDown + "\r", 1},    // Down on the last row goes to the first
        {"\x1b[F\r", 2},              // End
        {kDown + "\x1b[H\r", 1},      // Home
        {"x\x1b[C" + kDown + "\r", 2},  // other characters and keys change nothing
        {kDown + "\x1b", 0},          // Esc
    };
    for (const Case& c : cases) {
        WriteAt("Yes", 5, 7, 0x17);
        WriteAt("No", 5, 8, 0x17);
        TypeKeys(c.keys);
        EXPECT_EQ(VerticalMenu(5, 7, 9, 8, 0x70), c.result) << c.keys;
        EXPECT_EQ(RowAttributes(5, 7, 3), std::string(3, '\x17')) << "bar left behind";
    }
}

TEST_F(BoxesTest, MessageBoxCentresBothPartsAndRestoresTheScreen) {
    TypeKeys("x");
    MessageBox("Can not load array in EMS. Is there any EMS available?|Quitting...", 10, 10, 70,
               13, 0x4F);
    std::string picture = LastLoggedScreen();
    std::string first = LoggedRow(picture, 11);
    std::string second = LoggedRow(picture, 12);
    // 54 characters centred in 59 columns from column 11: two blanks, then the text at 13.
    EXPECT_EQ(first.substr(10, 2), "  ");
    EXPECT_EQ(first.substr(12, 54), "Can not load array in EMS. Is there any EMS available?");
    // 11 characters: 24 blanks on each side.
    EXPECT_EQ(second.substr(10, 59), Padded("Quitting...", 24));
    EXPECT_EQ(LoggedRow(picture, 10).substr(34, 9), "\xC4\xB4" "Error" "\xC3\xC4");
    EXPECT_EQ(LoggedRow(picture, 13).substr(31, 15), "\xB4" "Press any key" "\xC3");
    // The screen under the box, its frame and its shadow is back.
    for (int row = 8; row <= 16; ++row) EXPECT_EQ(RowText(8, row, 66), std::string(66, ' ')) << row;
    EXPECT_EQ(RowAttributes(8, 15, 66), std::string(66, '\x07'));
}

TEST_F(BoxesTest, MessageBoxWithoutABarShowsOneRowAndKeepsFurtherBarsInTheSecondPart) {
    TypeKeys("x");
    MessageBox("Disk full", 20, 10, 60, 12, 0x4F);
    std::string picture = LastLoggedScreen();
    EXPECT_EQ(LoggedRow(picture, 11).substr(20, 39), Padded("Disk full", 15));

    TypeKeys("x");
    MessageBox("a|b|c", 20, 10, 60, 13, 0x4F);
    picture = LastLoggedScreen();
    EXPECT_EQ(LoggedRow(picture, 11).substr(20, 39), Padded("a", 19));
    EXPECT_EQ(LoggedRow(picture, 12).substr(20, 39), Padded("b|c", 18));
}

// A text wider than the box (a long file name) shows what fits and never runs over the frame
// into cells the box does not restore.
TEST_F(BoxesTest, MessageBoxCutsRowsWiderThanTheBoxAtItsFrame) {
    const std::string name = "taglines-for-the-whole-year-" + std::string(40, 'x') + ".tag";
    struct Case {
        std::string text;
        int row;  // where the name's row is
    } cases[] = {{"Can not open " + name, 11}, {"Can not open " + name + "|so the file is not saved.", 11},
                 {"Path too long for the tagline file|" + name, 12}};
    for (const Case& c : cases) {
        for (int row = 1; row <= 25; ++row) WriteAt(Text(std::string(80, '.')), 1, row, 0x07);
        TypeKeys("x");
        MessageBox(Text(c.text), 20, 10, 60, 13, 0x4F);
        std::string picture = LastLoggedScreen();
        std::string row = LoggedRow(picture, c.row);
        const std::string shown = c.row == 11 ? c.text.substr(0, 39) : name.substr(0, 39);
        EXPECT_EQ(row.substr(20, 39), shown) << c.text;
        EXPECT_EQ(row[59], '\xB3') << c.text;                        // the frame stays
        EXPECT_EQ(row.substr(62), std::string(18, '.')) << c.text;  // beyond the shadow: untouched
        EXPECT_EQ(LoggedRow(picture, c.row + 1).substr(0, 17), std::string(17, '.')) << c.text;
        for (int y = 1; y <= 25; ++y) EXPECT_EQ(RowText(1, y, 80), std::string(80, '.')) << c.text << y;
    }
}

TEST_F(BoxesTest, YesNoBoxAnswersYesNoOrEscAndRestoresTheScreen) {
    struct Case {
        std::string keys;
        int answer;
    };
    const Case cases[] = {{"\r", kAnswerYes}, {kDown + "\r", kAnswerNo}, {kUp + "\r", kAnswerNo},
                          {"\x1b", kAnswerEsc}};
    for (const Case& c : cases) {
        TypeKeys(c.keys);
        EXPECT_EQ(YesNoBox("Delete Tagline?", 25, 5, 55, 8, 0x17, 0x70), c.answer) << c.keys;
        for (int row = 3; row <= 10; ++row)
            EXPECT_EQ(RowAttributes(23, row, 36), std::string(36, '\x07')) << row;
    }
    std::string picture = LastLoggedScreen();
    EXPECT_EQ(LoggedRow(picture, 6).substr(25, 29), Padded("Yes", 13));
    EXPECT_EQ(LoggedRow(picture, 7).substr(25, 28), Padded("No", 13));
}

}  // namespace
