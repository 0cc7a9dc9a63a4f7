// The file chooser, driven by key scripts over real directories.
#include <gtest/gtest.h>

#include <cstdio>

#include "tests/picker/driver_run.h"
#include "tests/picker/golden_screen.h"

namespace {

// The pop-up's chooser: frame 64..78 x 6..17, list 65..77 x 7..16, W = 12, P = 9.
constexpr int kBarAttr = 0x07;

// Each test fills the directory "tags" and opens the chooser on a pattern there; the keys decide
// whether it closes with a result or is still open when the script ends.
class FileChooserTest : public DriverTest {
protected:
    void SetUp() override {
        DriverTest::SetUp();
        MakeDirectory(dir / "tags");
    }
    void MakeTags(int count) {
        for (int i = 1; i <= count; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "A%03d.TAG", i);
            WriteFileBytes(dir / ("tags/" + std::string(name)), "x\r\n");
        }
    }
    DriverOutcome Choose(const std::string& keys, const std::string& pattern = "tags/*.TAG") {
        return Run({"chooser", dir / pattern}, keys);
    }
};

// The name as the list shows it: eight characters and four blanks fill the 12 cells that the tests
// compare.
std::string Name(int i) {
    char name[32];
    std::snprintf(name, sizeof name, "A%03d.TAG    ", i);
    return name;
}

// Finds the bar by its attribute in the list's first column, over the ten list rows; 0 means that
// no row carries it, which no expected row equals.
int BarRow(const DriverScreen& screen) {
    for (int row = 7; row <= 16; ++row)
        if (screen.Attr(65, row) == kBarAttr) return row;
    return 0;
}

TEST_F(FileChooserTest, EndGoesToTheLastName) {
    struct Case {
        int names;
        int first_shown;
        int bar_row;
    };
    // With n names the first one shown is n - 9, but at least 1, and the bar stands on row 6 +
    // min(n, 10): 15 names give A006 on top and row 16, 4 names give A001 and row 10. An empty
    // list keeps the bar on row 7, and its 0 skips the name check.
    const Case cases[] = {{15, 6, 16}, {4, 1, 10}, {10, 1, 16}, {11, 2, 16}, {1, 1, 7}, {0, 0, 7}};
    for (const Case& c : cases) {
        // The cases share one directory, so names left from a longer case would change the count
        // of the next.
        for (const std::string& name : ListDirectory(dir / "tags"))
            std::remove((dir / "tags/" + name).c_str());
        MakeTags(c.names);
        DriverOutcome result = Choose(Key::kEnd);
        EXPECT_EQ(BarRow(result.screen), c.bar_row) << c.names << " names";
        if (c.first_shown > 0) {
            EXPECT_EQ(result.screen.Cells(65, 7, 12), Name(c.first_shown)) << c.names << " names";
        }
        if (c.names >= 10) {
            EXPECT_EQ(result.screen.Cells(65, 16, 12), Name(c.names)) << c.names << " names";
        }
    }
}

TEST_F(FileChooserTest, TheBarMovesOverTheList) {
    MakeTags(25);
    struct Case {
        const char* name;
        std::string keys;
        int first_shown;
        int bar_row;
    };
    // With 25 names the top can go no lower than 16, where rows 7 to 16 show A016 to A025. PgDn
    // moves the top by 9 and leaves the bar on its row: 1, 10, then 16 instead of 19; PgUp from
    // there gives 7. Eleven Downs reach A012 on row 16, so A003 is on top.
    const Case cases[] = {
        {"Down", Key::kDown, 1, 8},
        {"Down past the page", Times(Key::kDown, 11), 3, 16},
        {"Up on the first does nothing", Key::kUp, 1, 7},
        {"Up at the top row scrolls", Key::kPgDn + Key::kUp, 9, 7},
        {"PgDn", Key::kPgDn, 10, 7},
        {"PgDn at the end", Times(Key::kPgDn, 5), 16, 7},
        {"PgUp from the last page", Times(Key::kPgDn, 2) + Key::kPgUp, 7, 7},
        {"Home", Key::kEnd + Key::kHome, 1, 7},
        {"Down stops at the last", Key::kEnd + Key::kDown, 16, 16},
    };
    for (const Case& c : cases) {
        DriverOutcome result = Choose(c.keys);
        EXPECT_EQ(result.screen.Cells(65, 7, 12), Name(c.first_shown)) << c.name;
        EXPECT_EQ(BarRow(result.screen), c.bar_row) << c.name;
    }
}

TEST_F(FileChooserTest, EnterChoosesTabAndEscLeave) {
    MakeTags(3);
    struct Case {
        std::string keys;
        const char* result;
    };
    // The brackets tell an empty result from a missing line, for which OutputValue gives "".
    const Case cases[] = {
        {Key::kEnter, "[A001.TAG]"},
        {Key::kDown + Key::kDown + Key::kEnter, "[A003.TAG]"},
        {Key::kDown + Key::kTab, "[]"},
        {Key::kDown + Key::kEsc, "[]"},
    };
    for (const Case& c : cases) {
        DriverOutcome result = Choose(c.keys);
        EXPECT_EQ(result.run.exit_code, 0) << c.keys;
        EXPECT_EQ(OutputValue(result.run.out, "result="), c.result) << c.keys;
    }
}

TEST_F(FileChooserTest, OnlyPlainMatchingFilesAreListedUnderTheUpperCasedPattern) {
    WriteFileBytes(dir / "tags/one.tag", "");
    WriteFileBytes(dir / "tags/TWO.TAG", "");
    WriteFileBytes(dir / "tags/other.txt", "");
    WriteFileBytes(dir / "tags/.hidden.tag", "");
    MakeDirectory(dir / "tags/dir.tag");
    DriverOutcome result = Choose("", "tags/*.tag");
    // Titled by the upper-cased pattern: one.tag and TWO.TAG, nothing else.
    ExpectGoldenScreen(result.screen, "chooser_window");
}

TEST_F(FileChooserTest, WithoutNamesEnterDoesNothing) {
    // Running out of keys shows that the chooser was still open: Enter had not closed it.
    DriverOutcome result = Choose(Key::kEnter + Key::kDown + Key::kEnd);
    EXPECT_TRUE(KeysRanOut(result.run));
    EXPECT_EQ(BarRow(result.screen), 7);
    result = Choose(Key::kEnter + Key::kEsc);
    EXPECT_EQ(OutputValue(result.run.out, "result="), "[]");
}

// A chooser without names after one with names: Enter takes no name that the first one
// listed, and the chooser stays open.
TEST_F(FileChooserTest, WithoutNamesAfterAListWithNamesEnterDoesNothing) {
    MakeTags(3);
    // Esc closes the first chooser and Enter goes to the second. A single result line in the
    // output proves that the second one never returned.
    DriverOutcome result = Run({"chooser", dir / "tags/*.TAG", dir / "tags/*.NONE"}, Key::kEsc + Key::kEnter);
    EXPECT_TRUE(KeysRanOut(result.run)) << result.run.out;
    EXPECT_EQ(result.run.out, "result=[]\n");
    EXPECT_EQ(result.run.err, "\u25A0 Error: end of key input\n");
}

TEST_F(FileChooserTest, LongHostNamesShowTheirStartAndComeBackWhole) {
    WriteFileBytes(dir / "tags/a-very-long-tagline-name.tag", "");
    DriverOutcome result = Choose("");
    // The first 12 characters fill columns 65 to 76; column 77 must stay blank, so the name is cut
    // before it.
    EXPECT_EQ(result.screen.Cells(65, 7, 12), "a-very-long-");
    EXPECT_EQ(result.screen.Cells(77, 7, 1), " ");
    result = Choose(Key::kEnter);
    EXPECT_EQ(OutputValue(result.run.out, "result="), "[a-very-long-tagline-name.tag]");
}

TEST_F(FileChooserTest, AtMost399NamesAreOffered) {
    // Two names over the limit: End must stop at A399, with A400 and A401 left out.
    MakeTags(401);
    DriverOutcome result = Choose(Key::kEnd);
    EXPECT_EQ(result.screen.Cells(65, 16, 12), Name(399));
    EXPECT_EQ(BarRow(result.screen), 16);
}

TEST_F(FileChooserTest, TheScreenUnderTheWindowComesBack) {
    MakeTags(2);
    DriverOutcome result = Choose(Key::kEsc);
    // Columns 60 to 80 and rows 4 to 20 take in the whole frame and a margin around it.
    for (int row = 4; row <= 20; ++row) EXPECT_EQ(result.screen.Cells(60, row, 21), std::string(21, ' ')) << row;
}

}  // namespace
