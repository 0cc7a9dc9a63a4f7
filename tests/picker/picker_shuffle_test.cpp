// Space: a random pick that shows every usable tagline once a round, the taglines of
// QUILO.HIS last. The driver seeds the generator with a fixed number, so the n-th press of
// every run lands on the same tagline, and the presses of one run come from runs of 1..n keys.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/picker/picker_run.h"

namespace {

// The list position under the bar after a press, and the bar's row.
struct Pick {
    int position;
    int row;
};

class PickerShuffleTest : public PickerTest {
protected:
    // The picks of presses Spaces, after the keys before them.
    std::vector<Pick> Picks(int presses, const std::string& before = "") {
        std::vector<Pick> picks;
        for (int n = 1; n <= presses; ++n) {
            DriverOutcome result = Picker(before + Times(" ", n));
            picks.push_back({std::stoi(Counter(result.screen).substr(0, 4)), BarRow(result.screen)});
        }
        return picks;
    }
};

std::vector<int> Positions(const std::vector<Pick>& picks, std::size_t from,
                           std::size_t count) {
    std::vector<int> positions;
    for (std::size_t i = from; i < from + count; ++i) positions.push_back(picks[i].position);
    return positions;
}

std::vector<int> Sorted(std::vector<int> numbers) {
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

std::vector<int> Range(int first, int last) {
    std::vector<int> numbers;
    for (int i = first; i <= last; ++i) numbers.push_back(i);
    return numbers;
}

TEST_F(PickerShuffleTest, EveryTaglineComesOnceARoundTheFirstAndTheLastToo) {
    WriteTags("QUILO.TAG", NumberedTaglines(15));
    std::vector<Pick> picks = Picks(30);
    EXPECT_EQ(Sorted(Positions(picks, 0, 15)), Range(1, 15));
    EXPECT_EQ(Sorted(Positions(picks, 15, 15)), Range(1, 15));
    // Away from the window's edges, unless the list's own ends stand there.
    for (const Pick& pick : picks) {
        if (pick.position != 1) {
            EXPECT_NE(pick.row, kFirstRow) << pick.position;
        }
        if (pick.position != 15) {
            EXPECT_NE(pick.row, kLastRow) << pick.position;
        }
    }
}

TEST_F(PickerShuffleTest, OnlyUsableTaglinesComeAndAFilterLimitsTheRound) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        std::string before;
        int presses;
        std::vector<int> first_round;  // sorted
    };
    const Case cases[] = {
        {"one line", {"only"}, "", 3, {1}},
        {"deleted and blank lines are skipped", {"a", "*DELETED*", "   ", "b", ""}, "", 2, {1, 4}},
        {"only unusable lines: the bar stays", {"", "*deleted*"}, "", 2, {1}},
        {"inside a filter", NumberedTaglines(15), "|1\r", 7, {1, 2, 3, 4, 5, 6, 7}},
    };
    for (const Case& c : cases) {
        WriteTags("QUILO.TAG", c.lines);
        std::vector<Pick> picks = Picks(c.presses, c.before);
        std::vector<int> round = Positions(picks, 0, c.first_round.size());
        EXPECT_EQ(Sorted(round), c.first_round) << c.name;
        for (const Pick& pick : picks)
            EXPECT_NE(std::find(c.first_round.begin(), c.first_round.end(), pick.position),
                      c.first_round.end())
                << c.name;
    }
}

TEST_F(PickerShuffleTest, TaglinesOfTheHistoryComeLastInARound) {
    WriteTags("QUILO.TAG", NumberedTaglines(15));
    // Compared upper-cased and without the blanks at their ends.
    std::vector<std::string> history;
    for (int i = 1; i <= 10; ++i) history.push_back(" TAGLINE " + std::to_string(i) + " ");
    WriteTags("QUILO.HIS", history);
    std::vector<Pick> picks = Picks(17);
    EXPECT_EQ(Sorted(Positions(picks, 0, 5)), Range(11, 15));
    EXPECT_EQ(Sorted(Positions(picks, 5, 10)), Range(1, 10));
    EXPECT_GE(picks[15].position, 11);
    EXPECT_GE(picks[16].position, 11);

    // A history of every tagline avoids none.
    WriteTags("QUILO.HIS", NumberedTaglines(15));
    EXPECT_EQ(Sorted(Positions(Picks(15), 0, 15)), Range(1, 15));
}

}  // namespace
