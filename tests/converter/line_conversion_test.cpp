#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "converter/keyword_file.h"
#include "converter/keyword_search.h"
#include "converter/line_conversion.h"
#include "tests/converter/keyword_model.h"
#include "util/strings.h"

namespace {

std::string Convert(const std::string& line, LineOutcome& outcome) {
    return ConvertLine(TestKeywords().search, Text(line), outcome).Str();
}

TEST(ConvertLine, ReplacesUntilNoKeywordIsLeft) {
    struct Case {
        std::vector<std::string> table;
        std::string line;
        std::string expected;
    };
    const std::string long_line(250, 'x');
    const Case cases[] = {
        {{"TEH THE"}, "teh cat", "THE cat"},
        {{"me X"}, "at HOME, me", "at HOX, X"},
        {{"teh"}, "tehTEH teh and more teh", "  and more "},
        {{"a b", "b c"}, "a b", "C C"},
        // The earlier definition wins: B is turned into C before A could become B.
        {{"b c", "a b"}, "ab", "CC"},
        // A replacement is converted further by any definition, also an earlier one.
        {{"cc x", "a c"}, "ac", "X"},
        // An occurrence formed by a replacement with the text around it is replaced too.
        {{"ab"}, "aabb", ""},
        {{"aa b"}, "aaaa", "BB"},
        // Growth is cut at 255 characters, which ends some conversions.
        {{"x yy"}, long_line, std::string(255, 'Y')},
        {{"a ba"}, "a", std::string(255, 'B')},
        // The replacement of the first 40 characters of a definition line only.
        {{std::string(36, ' ') + "k vwxyz"}, "k", "VW"},
        {{}, "line", "line"},
    };
    for (const auto& c : cases) {
        UseTable(c.table);
        LineOutcome outcome;
        EXPECT_EQ(Convert(c.line, outcome), c.expected) << ShownTable(c.table) << " line [" << Shown(c.line) << "]";
        EXPECT_EQ(outcome, LineOutcome::kConverted) << ShownTable(c.table) << " line [" << Shown(c.line) << "]";
    }
}

TEST(ConvertLine, StopsWhenTheLineComesBackToAnEarlierState) {
    struct Case {
        std::vector<std::string> table;
        std::string line;
        std::vector<std::string> may_end_as;  // the lines of the endless cycle
    };
    const Case cases[] = {
        // The keyword in its own replacement grows the line to 255 characters, where it stays.
        {{"a ab"}, "a", {"A" + std::string(254, 'B')}},
        {{"e EE"}, "eat", {std::string(255, 'E')}},
        {{"x X"}, "x", {"X"}},
        // Two definitions that bring each other back.
        {{"a b", "b a"}, "a", {"A", "B"}},
        {{"cat DOG", "dog cat", "bird"}, "bird and cat", {"bird and CAT", "bird and DOG"}},
    };
    for (const auto& c : cases) {
        UseTable(c.table);
        LineOutcome outcome;
        std::string result = Convert(c.line, outcome);
        EXPECT_EQ(outcome, LineOutcome::kStopped) << ShownTable(c.table) << " line [" << Shown(c.line) << "]";
        EXPECT_NE(std::find(c.may_end_as.begin(), c.may_end_as.end(), result), c.may_end_as.end())
            << ShownTable(c.table) << " line [" << Shown(c.line) << "] gave [" << Shown(result) << "]";
    }
}

// The conversion against its plain steps followed one by one, on random tables and lines: the
// same line when the conversion ends; a stop, on one of the cycle's lines, when it never
// would. Some random conversions take millions of steps before they end; the model leaves
// those undecided.
TEST(ConvertLine, AgreesWithTheStepByStepRules) {
    RandomKeywords random(19950315);
    int ended = 0;
    int endless = 0;
    int undecided = 0;
    for (int table = 0; table < 300; ++table) {
        int count = table % 25 == 0 ? kMostKeywords : 1 + random.Below(table % 2 ? 4 : 25);
        std::vector<std::string> definitions = random.Table(count);
        PlainTable plain = PlainTableOf();
        for (int l = 0; l < 30; ++l) {
            Text line(random.Line(l % 5 == 0 ? 255 : 24));
            PlainConversion expected = PlainConvertLine(plain, line, 3000);
            if (expected.kind == PlainConversion::kUndecided) {
                ++undecided;
                continue;
            }
            LineOutcome outcome;
            Text result = ConvertLine(TestKeywords().search, line, outcome);
            std::string where = ShownTable(definitions) + " line [" + Shown(line.Str()) + "]";
            if (expected.kind == PlainConversion::kEndless) {
                ++endless;
                ASSERT_EQ(outcome, LineOutcome::kStopped) << where;
                ASSERT_TRUE(expected.cycle.count(result.Str())) << where << " gave [" << Shown(result.Str()) << "]";
            } else {
                ++ended;
                ASSERT_EQ(outcome, LineOutcome::kConverted) << where;
                ASSERT_EQ(result.Str(), expected.line.Str()) << where;
            }
        }
    }
    // The random tables must reach both kinds of conversion to test both.
    EXPECT_GT(ended, 1000);
    EXPECT_GT(endless, 1000);
    EXPECT_LT(undecided * 10, ended + endless);
}

}  // namespace
