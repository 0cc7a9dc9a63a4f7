// The picker on a screen larger than 80 x 25: the window centred, the list grown to the rows
// there are, and the preview of the tagline under the bar in the rows under it.
#include <gtest/gtest.h>

#include "tests/picker/golden_screen.h"
#include "tests/picker/picker_run.h"

namespace {

class PickerLayoutTest : public PickerTest {
protected:
    DriverOutcome OnScreen(const std::string& size, const std::string& keys) {
        return Run({"picker", dir / "QUILO.TAG", "FIDO.AREA"}, keys, {{"PICKER_SCREEN_SIZE", size}});
    }
    void SetUp() override {
        PickerTest::SetUp();
        WriteIni({"TagWrap=30", "YourTown=Tilburg", "Marker=.!."});
        std::vector<std::string> taglines = NumberedTaglines(40);
        taglines[1] = "Greetings from {YOURTOWN}, where the sun shines now and then/R";
        taglines[2] = "*Deleted*";
        WriteTags("QUILO.TAG", taglines);
    }
};

TEST_F(PickerLayoutTest, ATallAndWideScreenCentresTheWindowAndShowsThePreview) {
    // On the second tagline: its macro filled in, wrapped at 30 and encrypted.
    ExpectGoldenScreen(OnScreen("120x40", Key::kDown).screen, "tall_screen");
}

TEST_F(PickerLayoutTest, TheHelpKeepsToTheRowsOfItsKeysWithItsShadowBeside) {
    ExpectGoldenScreen(OnScreen("120x40", Key::kF1).screen, "tall_help");
    // Closed, it leaves the picker as it was.
    EXPECT_EQ(OnScreen("120x40", Key::kF1 + "x").screen, OnScreen("120x40", "").screen);
}

TEST_F(PickerLayoutTest, TheListGrowsToTheRowsThereAre) {
    struct Case {
        const char* size;
        int left;        // the frame's first column
        int bottom;      // the frame's last row
        int last_row;    // the list's last row
        int preview;     // the preview's first row; 0 for none
    };
    const Case cases[] = {
        {"120x40", 21, 33, 27, 29},
        {"81x26", 1, 19, 18, 0},     // one row more: the list takes it, no room for a preview
        {"100x27", 11, 20, 17, 19},  // two rows more: a preview of one row
        {"80x24", 1, 18, 17, 0},     // never less than the 80 x 25 screen
    };
    for (const Case& c : cases) {
        const DriverScreen screen = OnScreen(c.size, Key::kEnd).screen;
        EXPECT_EQ(screen.Cells(c.left, 5, 5), "\xDA" "0040") << c.size;
        EXPECT_EQ(screen.Cells(c.left, c.bottom, 1), "\xC0") << c.size;
        // End puts the bar on the last entry, on the list's last row.
        EXPECT_EQ(screen.Attr(c.left + 1, c.last_row), kBarAttr) << c.size;
        EXPECT_EQ(screen.Cells(c.left + 1, c.last_row, 10), "Tagline 40") << c.size;
        if (c.preview > 0) {
            EXPECT_EQ(screen.Cells(c.left, c.preview - 1, 1), "\xC3") << c.size;
            EXPECT_EQ(screen.Cells(c.left + 1, c.preview, 14), ".!. Tagline 40") << c.size;
        } else {
            EXPECT_EQ(screen.Cells(c.left, c.last_row + 1, 1), "\xC0") << c.size;
        }
    }
}

TEST_F(PickerLayoutTest, ThePreviewShowsNothingForWhatEnterWouldNotChoose) {
    struct Case {
        const char* name;
        std::string keys;
    };
    const Case cases[] = {
        {"a deleted tagline", Key::kDown + Key::kDown},
        {"a blank one, added by Ins", Key::kIns},
    };
    for (const Case& c : cases) {
        const DriverScreen screen = OnScreen("120x40", c.keys).screen;
        for (int row = 29; row <= 32; ++row)
            EXPECT_EQ(screen.Cells(22, row, 78), std::string(78, ' ')) << c.name << ", row " << row;
    }
}

}  // namespace
