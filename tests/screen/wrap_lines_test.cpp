// Lines broken to a terminal's width: at blanks, whole words kept, nothing lost.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/terminal/wrap_lines.h"

namespace {

TEST(WrapLinesTest, RowsBreakAtBlanksAndNeverPassTheWidth) {
    struct Case {
        std::string text;
        int width;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {"The screen needs at least 80 x", 80, {"The screen needs at least 80 x"}},
        {"The screen needs at least 80 x 18 cells;", 30, {"The screen needs at least 80 x", "18 cells;"}},
        // A word that ends exactly at the width stays on its row.
        {"abc def", 7, {"abc def"}},
        {"abc def", 6, {"abc", "def"}},
        // Runs of blanks and blanks at either end are no words.
        {"  abc   def  ", 20, {"abc def"}},
        // A word wider than a row fills rows of its own; the next word starts a new row.
        {"ab abcdefghij cd", 4, {"ab", "abcd", "efgh", "ij", "cd"}},
        {"abcdefgh", 4, {"abcd", "efgh"}},
        {"abc", 0, {"a", "b", "c"}},
        {"", 10, {}},
        {"   ", 10, {}},
        // One byte is one column: code page 437 text, as the console holds it.
        {"\xFE Error: x", 8, {"\xFE Error:", "x"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WrapToWidth(c.text, c.width), c.rows) << "\"" << c.text << "\" at " << c.width;
    }
}

}  // namespace
