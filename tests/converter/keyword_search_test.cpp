#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "converter/keyword_file.h"
#include "converter/keyword_search.h"
#include "tests/converter/keyword_model.h"
#include "util/strings.h"

namespace {

int Find(const std::string& line) {
    KeywordScan scan;
    ScanLine(TestKeywords().search, Text(line), scan);
    return FindKeyword(scan);
}

TEST(KeywordSearch, FindsTheLowestEntryPresentAnywhereInTheLine) {
    struct Case {
        std::vector<std::string> table;
        std::string line;
        int expected;
    };
    const Case cases[] = {
        // A later entry earlier in the line loses against an earlier entry further on.
        {{"cat dog", "the x"}, "the cat", 1},
        {{"zzz y", "the x", "cat dog"}, "the cat", 2},
        {{"teh THE"}, "TeH", 1},
        // Inside words, and where keywords overlap each other.
        {{"ome x", "home y"}, "at HOME", 1},
        {{"abc x", "bcd y"}, "abcd", 1},
        {{"bcd x", "abc y"}, "abcd", 1},
        {{"abcd x", "bc y"}, "xabcx", 2},
        // A keyword that is a suffix of a longer one still counts where the longer fails.
        {{"xbc q", "c r"}, "abc", 2},
        // Entries without a keyword never match; a repeated keyword is found as its first.
        {{"\t", "  ", "a b"}, "a", 3},
        {{"dup one", "dup two"}, "dup", 1},
        // The word after ";" carries the ";", so it needs one in the line.
        {{"\t;semi y"}, "semi", -1},
        {{"\t;semi y"}, "a;SEMI", 1},
        // Only a..z change case: code-page letters match only themselves.
        {{"\x82t x"}, "\x90T", -1},
        {{"\x82t x"}, "\x82T", 1},
        {{"cat dog"}, "", -1},
        {{}, "anything", -1},
    };
    for (const auto& c : cases) {
        UseTable(c.table);
        EXPECT_EQ(Find(c.line), c.expected) << ShownTable(c.table) << " line [" << Shown(c.line) << "]";
    }
}

// The search over all keywords at once against one substring search per entry, on random
// tables of 0 to 200 definitions and random lines up to 255 characters; and again after
// each of a run of random replacements, with the scan brought up to date against a scan of
// the changed line from scratch.
TEST(KeywordSearch, AgreesWithOneSearchPerEntry) {
    RandomKeywords random(20240801);
    for (int table = 0; table < 400; ++table) {
        int count = table % 10 == 0 ? kMostKeywords : random.Below(table % 3 == 0 ? 12 : 60);
        std::vector<std::string> definitions = random.Table(count);
        PlainTable plain = PlainTableOf();
        for (int l = 0; l < 20; ++l) {
            Text line(random.Line(l % 4 == 0 ? 255 : 20));
            KeywordScan scan;
            ScanLine(TestKeywords().search, line, scan);
            std::string where = ShownTable(definitions) + " line [" + Shown(line.Str()) + "]";
            ASSERT_EQ(FindKeyword(scan), PlainFindKeyword(plain, line)) << where;

            for (int edit = 0; edit < 8; ++edit) {
                std::size_t position = random.Below(static_cast<int>(scan.upper.size()) + 1);
                std::size_t length = random.Below(static_cast<int>(scan.upper.size() - position) + 1);
                KeywordText replacement = UpperCase(Text(random.Word(edit % 2 ? 3 : 40)));
                Text changed = scan.upper;
                Delete(changed, static_cast<int>(position) + 1, static_cast<int>(length));
                Insert(replacement, changed, static_cast<int>(position) + 1);
                ReplaceInScan(TestKeywords().search, scan, position, length, replacement);
                std::string edited = where + " replaced " + std::to_string(length) + " at " +
                                     std::to_string(position) + " by [" + Shown(replacement.Str()) + "]";
                ASSERT_EQ(scan.upper.Str(), changed.Str()) << edited;
                KeywordScan fresh;
                ScanLine(TestKeywords().search, changed, fresh);
                for (std::size_t i = 0; i < changed.size(); ++i) {
                    ASSERT_EQ(scan.state[i], fresh.state[i]) << edited << " state at " << i;
                    ASSERT_EQ(scan.entry[i], fresh.entry[i]) << edited << " entry at " << i;
                }
                ASSERT_EQ(FindKeyword(scan), PlainFindKeyword(plain, changed)) << edited;
            }
        }
    }
}

}  // namespace
