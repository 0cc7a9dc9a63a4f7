// The message scan (quoted share, closing origin line) and the random-lines file, in process.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "popup/message_scan.h"
#include "popup/run_record.h"
#include "tests/support/program_run.h"

namespace {

// The share is a whole number rounded down: one quoted line of three text lines gives 33. Blank
// lines stay out of both counts, yet an empty last line still decides the result, so the same
// origin line gives true when it ends the file and false with an empty line after it.
TEST(ScanMessageTest, CountsQuotesAndTextLinesAndLetsTheLastLineDecide) {
    struct Case {
        const char* name;
        std::string bytes;
        bool origin;
        int quoted, text, percent;
    };
    // The position of the ">" decides: after nine spaces it stands in column 10 and counts, after
    // ten spaces in column 11 and does not. With "> one" and "PJ> two" that makes 3 of 10, or 30
    // percent.
    const std::string ten_with_three_quotes =
        CrLfLines({"> one", "PJ> two", "         >x", "          > eleventh", "a", "b", "c",
                   "d", "e", "f"});
    // Beyond what 16 bits count: the share stays the share.
    std::vector<std::string> forty_thousand(40000, "a");
    // Every fourth line from index 0 becomes a quote, so 10000 of 40000 lines, which is 25
    // percent.
    for (std::size_t i = 0; i < forty_thousand.size(); i += 4) forty_thousand[i] = "> q";
    const Case cases[] = {
        {"forty thousand lines, a quarter quoted", CrLfLines(forty_thousand), false, 10000, 40000, 25},
        {"origin line last", CrLfLines({"Text", " * Origin: The Point (2:280/1)"}), true, 0, 2, 0},
        {"an empty line after it", CrLfLines({"Text", " * Origin: x", ""}), false, 0, 2, 0},
        {"any letter case", CrLfLines({"Text", "* oR"}), true, 0, 2, 0},
        {"no line end after it", "Text\r\n * Origin", true, 0, 2, 0},
        {"origin line not last", CrLfLines({" * Origin: x", "Text"}), false, 0, 2, 0},
        {"three quotes in ten, one beyond column 10", ten_with_three_quotes, false, 3, 10, 30},
        {"empty and blank lines count not", CrLfLines({"> q", "", "   ", "a", "b"}), false, 1, 3, 33},
        {"no text lines", CrLfLines({"", "  "}), false, 0, 0, 0},
        {"empty message", "", false, 0, 0, 0},
    };
    TempDir dir;
    for (const Case& c : cases) {
        WriteFileBytes(dir / "MSG.TXT", c.bytes);
        // A new record for each case, so no count can come from the case before.
        MessageScanRecord scan;
        EXPECT_EQ(ScanMessage(Text(dir / "MSG.TXT"), scan), c.origin) << c.name;
        EXPECT_EQ(scan.QuotedLineCount, c.quoted) << c.name;
        EXPECT_EQ(scan.TextLineCount, c.text) << c.name;
        EXPECT_EQ(scan.QuotePercent, c.percent) << c.name;
    }
}

// Two lines run together would lower the text count below 3, and an origin line no longer seen as
// the last would turn the result false.
TEST(ScanMessageTest, EveryFormOfLineEndsScansAlike) {
    TempDir dir;
    for (const LineEndForm& form : LineEndForms({"> quoted", "Text", " * Origin: The Point"})) {
        WriteFileBytes(dir / "MSG.TXT", form.bytes);
        MessageScanRecord scan;
        EXPECT_TRUE(ScanMessage(Text(dir / "MSG.TXT"), scan)) << form.label;
        EXPECT_EQ(scan.QuotedLineCount, 1) << form.label;
        EXPECT_EQ(scan.TextLineCount, 3) << form.label;
    }
}

// Collects the first Count lines and also expects each slot from Count up to be empty, so text
// left over from an earlier load fails the calling test even when Count is right.
std::vector<std::string> Loaded(const RandomLinesRecord& random) {
    std::vector<std::string> lines;
    for (int i = 0; i < random.Count; ++i) lines.push_back(random.Lines[i].Str());
    for (int i = random.Count; i < kRandomLineSlots; ++i) EXPECT_TRUE(random.Lines[i].empty());
    return lines;
}

TEST(RandomLinesTest, UsableLinesUpToTwentyOfFortyCharacters) {
    std::vector<std::string> twenty_five;
    for (int i = 1; i <= 25; ++i) twenty_five.push_back("line" + std::to_string(i));
    const std::string sixty(60, 'x');
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        std::vector<std::string> loaded;
    };
    // "a b" is dropped for its blank second character, while " lead" is kept without its leading
    // space. Two characters are enough for a line, as "yz" shows, and one is not.
    const Case cases[] = {
        {"the first twenty of twenty-five", twenty_five,
         std::vector<std::string>(twenty_five.begin(), twenty_five.begin() + 20)},
        {"comments and a blank second character are skipped",
         {"%comment", ";comment", "a b", "ok", " lead"}, {"ok", "lead"}},
        {"the first forty characters", {sixty}, {sixty.substr(0, 40)}},
        {"lines too short to hold a saying", {"", "x", "yz"}, {"yz"}},
    };
    TempDir dir;
    // One record for every load: each load leaves nothing of the one before.
    RandomLinesRecord random;
    for (const Case& c : cases) {
        WriteFileBytes(dir / "SMILE.TXT", CrLfLines(c.lines));
        LoadRandomLines(Text(dir / "SMILE.TXT"), random);
        EXPECT_EQ(Loaded(random), c.loaded) << c.name;
    }
    // The comment stands between the two usable lines, so its line end must be recognised in each
    // form for "second" to load.
    for (const LineEndForm& form : LineEndForms({"first", "%comment", "second"})) {
        WriteFileBytes(dir / "SMILE.TXT", form.bytes);
        LoadRandomLines(Text(dir / "SMILE.TXT"), random);
        EXPECT_EQ(Loaded(random), (std::vector<std::string>{"first", "second"})) << form.label;
    }
    // A missing file leaves nothing of the last one.
    LoadRandomLines(Text(dir / "MISSING.TXT"), random);
    EXPECT_EQ(Loaded(random), std::vector<std::string>{});
}

}  // namespace
