// The live filter ("|"): the list narrows with every key typed into the query line in the
// frame, the line's own keys, and the earlier queries kept beside the history, by key
// scripts.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/picker/golden_screen.h"
#include "tests/picker/picker_run.h"

namespace {

// The counter with the matches of all: "0001/0004 of 0030", or "0001-0030" and the line.
std::string LongCounter(const DriverScreen& screen) { return screen.Cells(2, 5, 17); }
std::string BottomLine(const DriverScreen& screen) { return screen.Row(18); }

class LiveFilterTest : public PickerTest {
protected:
    void SetUp() override {
        PickerTest::SetUp();
        WriteTags("QUILO.TAG", CatTaglines());
    }
    bool CaptionHolds(const DriverScreen& screen, const std::string& text) {
        return BottomLine(screen).find(text) != std::string::npos;
    }
};

TEST_F(LiveFilterTest, EveryKeyTypedNarrowsTheList) {
    struct Case {
        const char* name;
        std::string keys;
        const char* counter;
        const char* first_row;
    };
    const Case cases[] = {
        {"one letter", "|c", "0001/0004 of 0030", "The cat sat"},
        {"a word", "|cat", "0001/0004 of 0030", "The cat sat"},
        {"two words", "|cat again", "0001/0001 of 0030", "A CAT again"},
        {"two words the other way round", "|again cat", "0001/0001 of 0030", "A CAT again"},
        {"words far apart", "|sat the", "0001/0001 of 0030", "The cat sat"},
        {"a word and a digit", "|line 2", "0001/0011 of 0030", "Tagline 2"},
        {"blanks around the words", "|  cat   again ", "0001/0001 of 0030", "A CAT again"},
        {"Backspace widens it again, the bar on its tagline",
         "|cat again" + Times(Key::kBackspace, 6), "0002/0004 of 0030", "The cat sat"},
        {"back to nothing: all", "|ca" + Times(Key::kBackspace, 3),
         "0001-0030\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4", "The cat sat"},
        {"blanks only: all", "|   ", "0001-0030\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4", "The cat sat"},
        {"the bar keeps its tagline", Times(Key::kDown, 2) + "|c", "0002/0004 of 0030",
         "The cat sat"},
        {"letters of commands are typed", "|cate", "0001/0001 of 0030", "concatenate"},
        {"no match", "|zebra", "0001/0000 of 0030", ""},
    };
    for (const Case& c : cases) {
        DriverOutcome result = Picker(c.keys);
        EXPECT_TRUE(KeysRanOut(result.run)) << c.name;
        EXPECT_EQ(LongCounter(result.screen), c.counter) << c.name;
        EXPECT_EQ(result.screen.Cells(2, 6, 77), Shown(c.first_row)) << c.name;
    }
}

TEST_F(LiveFilterTest, TheQueryShowsInTheFrameWithItsMatchesMarked) {
    // While it is typed: the query and the line's keys in place of the key bar, the cursor at
    // its end, "cat" marked in every row.
    ExpectGoldenScreen(Picker("|ca").screen, "filter_prompt");
    // Closed with Enter: the filter's own keys.
    ExpectGoldenScreen(Picker("|cat\r").screen, "filter_list");
    // Without a match the frame says so.
    ExpectGoldenScreen(Picker("|cat zebra").screen, "filter_no_match");
    // The file name is never marked.
    EXPECT_EQ(Picker("|cat").screen.Cells(66, 5, 13), "  QUILO.TAG  ");
    // Both words marked, each where it stands, in any letter case; the bar row aside.
    DriverOutcome result = Picker("|t cA\r" + Key::kDown);
    const int row = 6;  // "The cat sat": T, "ca", t and t
    EXPECT_EQ(Counter(result.screen), "0002/0004");
    const std::string marks = [&] {
        std::string seen;
        for (int column = 2; column <= 12; ++column)
            seen += result.screen.Attr(column, row) == 0x1E ? '^' : ' ';
        return seen;
    }();
    EXPECT_EQ(marks, "^   ^^^   ^");
}

TEST_F(LiveFilterTest, TheLinesKeysAndTheListsKeysAfterIt) {
    const std::string key_bar = BottomLine(Picker("").screen);
    struct Case {
        const char* name;
        std::string keys;
        const char* counter;
        bool line_open;   // the caption offers the line's keys
        bool key_bar;     // the key bar is back
    };
    const Case cases[] = {
        {"the moves act on the matches", "|cat" + Key::kEnd, "0004/0004", true, false},
        {"PgDn too", "|line" + Key::kPgDn, "0012/0026", true, false},
        {"Tab types nothing and loads nothing", "|cat" + Key::kTab, "0001/0004", true, false},
        {"Enter closes the line, the filter stays", "|cat\r", "0001/0004", false, false},
        {"then the list's keys", "|cat\r" + Key::kDown + Key::kDown, "0003/0004", false, false},
        {"Esc in the line clears the query", Times(Key::kDown, 2) + "|cat" + Key::kEsc,
         "0003-0030", false, true},
        {"Esc after the line clears the filter", "|cat\r" + Key::kDown + Key::kEsc, "0003-0030",
         false, true},
        {"| starts a new query", "|cat\r|", "0001-0030", true, false},
    };
    for (const Case& c : cases) {
        DriverOutcome result = Picker(c.keys);
        EXPECT_TRUE(KeysRanOut(result.run)) << c.name;
        EXPECT_EQ(Counter(result.screen), c.counter) << c.name;
        EXPECT_EQ(CaptionHolds(result.screen, "Enter to the list"), c.line_open) << c.name;
        EXPECT_EQ(BottomLine(result.screen) == key_bar, c.key_bar) << c.name;
    }
    // Esc clears the filter first, then leaves without a tagline.
    DriverOutcome result = Picker("|cat\r" + Key::kEsc + Key::kEsc);
    EXPECT_EQ(result.run.exit_code, 0);
    EXPECT_EQ(OutputValue(result.run.out, "result="), "[]");
    // Enter picks the match under the bar.
    result = Picker("|again\r\r");
    EXPECT_EQ(result.run.exit_code, 0);
    EXPECT_EQ(OutputValue(result.run.out, "result="), "[A CAT again]");
}

TEST_F(LiveFilterTest, UpBringsBackTheEarlierQueriesOfThisRunAndOfEarlierOnes) {
    // A run keeps the queries closed with Enter, oldest first, in QUILO.QRY.
    DriverOutcome result = Picker("|cat\r|line 2\r|again\r|cat\r" + Times(Key::kEsc, 2));
    EXPECT_EQ(result.run.exit_code, 0);
    EXPECT_EQ(Bytes("QUILO.QRY"), "line 2\r\nagain\r\ncat\r\n");

    struct Case {
        const char* name;
        std::string keys;
        const char* counter;
    };
    const Case cases[] = {
        {"the newest", "|" + Key::kUp, "0001/0004"},
        {"an older one", "|" + Times(Key::kUp, 2), "0001/0001"},
        {"the oldest stays", "|" + Times(Key::kUp, 5), "0001/0011"},
        {"Down comes back to what was typed", "|zebr" + Key::kUp + Key::kDown + "a", "0001/0000"},
        {"typing goes on in a recalled one", "|" + Times(Key::kUp, 2) + " cat", "0001/0001"},
        {"Down with nothing recalled", "|cat" + Key::kDown, "0001/0004"},
    };
    for (const Case& c : cases) {
        result = Picker(c.keys);
        EXPECT_EQ(Counter(result.screen), c.counter) << c.name;
    }
    // The query recalled shows in the frame.
    result = Picker("|" + Times(Key::kUp, 2));
    EXPECT_TRUE(CaptionHolds(result.screen, "Filter: again")) << BottomLine(result.screen);
    // Esc keeps no query; the file stays as it was.
    result = Picker("|dog" + Key::kEsc + Key::kEsc);
    EXPECT_EQ(result.run.exit_code, 0);
    EXPECT_EQ(Bytes("QUILO.QRY"), "line 2\r\nagain\r\ncat\r\n");
}

TEST_F(LiveFilterTest, TheQueriesFileKeepsWhatOthersWroteAndIsNeverForced) {
    // Another run's queries stay; the same query in another case leaves its place.
    WriteFileBytes(dir / "QUILO.QRY", "dog\r\nCAT\r\nbird\r\n");
    DriverOutcome result = Picker("|cat\r" + Times(Key::kEsc, 2));
    EXPECT_EQ(result.run.exit_code, 0);
    EXPECT_EQ(Bytes("QUILO.QRY"), "dog\r\nbird\r\ncat\r\n");
    // A file of other line ends keeps them.
    WriteFileBytes(dir / "QUILO.QRY", "dog\n");
    result = Picker("|cat\r" + Times(Key::kEsc, 2));
    EXPECT_EQ(Bytes("QUILO.QRY"), "dog\ncat\n");
    // The file holds at most 50, the newest.
    std::string many;
    for (int i = 1; i <= 60; ++i) many += "q" + std::to_string(i) + "\r\n";
    WriteFileBytes(dir / "QUILO.QRY", many);
    result = Picker("|cat\r" + Times(Key::kEsc, 2));
    EXPECT_EQ(result.run.exit_code, 0);
    std::string expected;
    for (int i = 12; i <= 60; ++i) expected += "q" + std::to_string(i) + "\r\n";
    EXPECT_EQ(Bytes("QUILO.QRY"), expected + "cat\r\n");
    // A name that cannot be read as a file: the filter works, nothing is written.
    std::remove((dir / "QUILO.QRY").c_str());
    ASSERT_EQ(mkdir((dir / "QUILO.QRY").c_str(), 0755), 0);
    result = Picker("|" + Key::kUp + "cat\r\r");
    EXPECT_EQ(result.run.exit_code, 0);
    EXPECT_EQ(OutputValue(result.run.out, "result="), "[The cat sat]");
    struct stat status {};
    EXPECT_EQ(stat((dir / "QUILO.QRY").c_str(), &status), 0);
    EXPECT_TRUE(S_ISDIR(status.st_mode));
}

// Headless, mouse reports are no keys: the picker does as before.
TEST_F(LiveFilterTest, HeadlessTheMouseBytesDoNothing) {
    const std::string click_twice = "\x1b[<0;5;9M\x1b[<0;5;9m\x1b[<0;5;9M\x1b[<0;5;9m";
    DriverOutcome result = Picker(click_twice + "\x1b[<65;5;9M");
    EXPECT_TRUE(KeysRanOut(result.run));
    EXPECT_EQ(result.screen, Picker("").screen);
}

}  // namespace
