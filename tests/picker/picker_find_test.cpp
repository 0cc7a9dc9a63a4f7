// Search ("/", "N") and filter ("|") over the picker's list, by key scripts.
#include <gtest/gtest.h>

#include "tests/picker/golden_screen.h"
#include "tests/picker/picker_run.h"

namespace {

// Keys, and where they leave the bar: the counter and the bar's row.
struct BarCase {
    const char* name;
    std::string keys;
    const char* counter;
    int bar_row;
};

class PickerFindTest : public PickerTest {
protected:
    template <std::size_t N>
    void ExpectBarAfterKeys(const BarCase (&cases)[N]) {
        for (const BarCase& c : cases) {
            DriverOutcome result = Picker(c.keys);
            EXPECT_EQ(Counter(result.screen), c.counter) << c.name;
            EXPECT_EQ(BarRow(result.screen), c.bar_row) << c.name;
        }
    }
    void SetUp() override {
        PickerTest::SetUp();
        WriteTags("QUILO.TAG", CatTaglines());
    }
};

TEST_F(PickerFindTest, SearchMovesTheBarToTheNextTaglineThatHoldsTheText) {
    const BarCase cases[] = {
        {"a match under the bar counts", "/cat\r", "0001-0030", 6},
        {"the next one, in any case", Key::kDown + "/Cat\r", "0003-0030", 8},
        {"N from the entry after the bar", "/cat\rN", "0003-0030", 8},
        {"deleted entries hold text too", "/cat\rNN", "0008-0030", 13},
        {"beyond the page, near the end", "/cat\rNNN", "0025-0030", 12},
        {"N wraps at the end", "/cat\rNNNn", "0001-0030", 6},
        {"a single match wraps to itself", "/line 30\rN", "0030-0030", 17},
        {"no match: the bar stays", Key::kDown + "/zebra\r", "0002-0030", 7},
        {"Esc in the prompt searches nothing", Key::kDown + "/cat" + Key::kEsc, "0002-0030", 7},
        {"an empty text searches nothing", Key::kDown + "/\r", "0002-0030", 7},
        {"N before any search", Key::kDown + "N", "0002-0030", 7},
        {"N after a failed search", "/zebra\rN", "0001-0030", 6},
        {"/ offers the last text: Enter searches it", "/cat\r" + Key::kDown + "/\r", "0003-0030", 8},
        {"Esc in the offered text searches nothing", "/cat\r" + Key::kDown + "/" + Key::kEsc,
         "0002-0030", 7},
        {"the offered text edited", "/cat\r/" + Key::kEnd + Times(Key::kBackspace, 3) +
                                        "line 9\r",
         "0009-0030", 14},
    };
    ExpectBarAfterKeys(cases);
    // The prompt is the edit box titled "Search".
    DriverOutcome result = Picker("/ca");
    ExpectGoldenScreen(result.screen, "search_prompt");
    // The second one holds the text of the first, as it was typed.
    result = Picker("/Cat\r/");
    EXPECT_EQ(result.screen.Cells(8, 12, 10), "Cat       ");
    // The filter's query shows in the frame as it is typed, the list already narrowed.
    result = Picker("|ca");
    ExpectGoldenScreen(result.screen, "filter_prompt");
}

TEST_F(PickerFindTest, SearchAndFilterOnTheStoresEdgeCases) {
    struct Case {
        std::vector<std::string> lines;
        std::string keys;
        const char* counter;
    };
    // An empty list still shows position 1, with count 0. The filter "e" matches "*Deleted*" and
    // "kept" but not the empty line, hence 0001/0002. Ins adds its entry to the filtered list
    // though it does not hold "x".
    const Case cases[] = {
        {{}, "/x\rN", "0001-0000"},
        {{"only one"}, "/one\rN", "0001-0001"},
        {{"only one"}, "/two\r", "0001-0001"},
        {{"", "", "found"}, "/FOUND\r", "0003-0003"},
        {{}, "|x\r", "0001/0000"},
        {{}, "|x\r" + Key::kIns, "0001/0001"},
        {{"only one"}, "|ONE\r" + Key::kDown + Key::kEnd, "0001/0001"},
        {{"*Deleted*", "", "kept"}, "|e\r", "0001/0002"},
    };
    for (const Case& c : cases) {
        WriteTags("QUILO.TAG", c.lines);
        DriverOutcome result = Picker(c.keys);
        EXPECT_EQ(Counter(result.screen), c.counter) << c.keys;
    }
}

TEST_F(PickerFindTest, TheFilterShowsOnlyTheMatchesAndNamesItselfInTheFrame) {
    DriverOutcome result = Picker("|cat\r");
    // The counter with "/" and the matches of all, the query in the frame's bottom line, the
    // four matches in file order.
    ExpectGoldenScreen(result.screen, "filter_list");

    struct Case {
        const char* name;
        std::string keys;
        const char* counter;
        const char* first_row;
    };
    const Case cases[] = {
        {"End stops at the last match", "|cat\r" + Key::kEnd, "0004/0004", "The cat sat"},
        {"search inside the filter", "|cat\r/again\r", "0002/0004", "The cat sat"},
        {"the bar keeps its tagline", Times(Key::kDown, 2) + "|cat\r", "0002/0004",
         "The cat sat"},
        {"an empty filter shows all, the bar on its tagline", "|cat\r" + Key::kDown + "|\r",
         "0003-0030", "The cat sat"},
        {"Esc in the prompt shows all", "|cat\r|" + Key::kEsc, "0001-0030", "The cat sat"},
        {"no match", "|zebra\r", "0001/0000", ""},
        {"Ins adds to the filtered list", "|cat\r" + Key::kIns, "0005/0005", "The cat sat"},
    };
    for (const Case& c : cases) {
        result = Picker(c.keys);
        EXPECT_EQ(Counter(result.screen), c.counter) << c.name;
        EXPECT_EQ(result.screen.Cells(2, 6, 77), Shown(c.first_row)) << c.name;
    }
    result = Picker("|cat\r|\r");
    EXPECT_EQ(result.screen.Cells(66, 5, 13), "  QUILO.TAG  ");
}

TEST_F(PickerFindTest, CommandsInTheFilterActOnTheTaglineUnderTheBar) {
    const std::string original = Bytes("QUILO.TAG");
    // Enter picks the match under the bar.
    DriverOutcome result = Picker("|cat\r" + Key::kDown + Key::kEnter);
    EXPECT_EQ(result.run.exit_code, 0);
    EXPECT_EQ(OutputValue(result.run.out, "result="), "[A CAT again]");

    // Without a match, Enter, Del, E, R and H find no tagline; Esc clears the filter, then
    // leaves.
    result = Picker("|zebra\r" + Key::kEnter + Key::kDel + "ExyzRH" + Key::kEnter + Key::kEsc +
                    Key::kEsc);
    EXPECT_EQ(result.run.exit_code, 0);
    EXPECT_EQ(OutputValue(result.run.out, "result="), "[]");
    EXPECT_EQ(OutputValue(result.run.out, "count="), "30 modified=0");
    EXPECT_EQ(Bytes("QUILO.TAG"), original);
}

TEST_F(PickerFindTest, DelAndEditInTheFilterSaveTheWholeFile) {
    std::vector<std::string> lines = CatTaglines();
    // Del on the second match saves at once: the whole file without that tagline.
    DriverOutcome result = Picker("|cat\r" + Key::kDown + Key::kDel + Key::kEnter);
    EXPECT_EQ(result.screen.Cells(2, 7, 77), Shown("*Deleted*"));
    EXPECT_EQ(Counter(result.screen), "0002/0004");
    std::vector<std::string> expected = lines;
    expected.erase(expected.begin() + 7);  // the deleted entry of the file
    expected.erase(expected.begin() + 2);
    EXPECT_EQ(Bytes("QUILO.TAG"), CrLfLines(expected));

    // E on the last match, then Esc (clearing the filter), Esc and Yes at the save question.
    WriteTags("QUILO.TAG", lines);
    result = Picker("|cat\r" + Key::kEnd + "E" + Key::kEnd + "s" + Key::kEnter + Key::kEsc +
                    Key::kEsc + Key::kEnter);
    EXPECT_EQ(result.run.exit_code, 0);
    expected = lines;
    expected[24] = "concatenates";
    expected.erase(expected.begin() + 7);
    EXPECT_EQ(Bytes("QUILO.TAG"), CrLfLines(expected));
}

// The letters of the code page fold as a..z do, typed in either case: "KÖLN" finds "Köln".
TEST_F(PickerFindTest, SearchAndFilterFoldTheCodePagesLettersToo) {
    std::vector<std::string> lines = NumberedTaglines(30);
    lines[0] = "Gr\x81\xE1" "e aus K\x94ln";  // Grüße aus Köln
    lines[4] = "\x90t\x90 \x85 Paris";          // Été à Paris
    lines[9] = "\x80" "a va, se\xA4or";          // Ça va, señor
    WriteTags("QUILO.TAG", lines);
    const BarCase cases[] = {
        {"capitals find small letters", Key::kDown + "/K\xC3\x96LN\r", "0001-0030", 6},
        {"small letters find capitals", "/\xC3\xA9t\xC3\xA9\r", "0005-0030", 10},
        {"n with tilde", "/SE\xC3\x91OR\r", "0010-0030", 15},
        {"c with cedilla", "/\xC3\xA7" "a va\r", "0010-0030", 15},
        {"a letter without a capital finds itself", "/\xC3\xA0 p\r", "0005-0030", 10},
        {"the filter folds the same way", "|GR\xC3\x9C" "\r", "0001/0001", 6},
        {"words of the filter in either case", "|\xC3\xA9t\xC3\xA9 PARIS\r", "0001/0001", 6},
    };
    ExpectBarAfterKeys(cases);
}

}  // namespace
