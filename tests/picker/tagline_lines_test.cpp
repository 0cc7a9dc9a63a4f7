// The lines of a tagline file in one block: each line comes back as it went in, also when the
// block grows beyond the room made ahead and moves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "picker/tagline_lines.h"

namespace {

using Lines = std::vector<std::string>;

// Lines of every length a tagline has, empty ones among them, of about bytes in all.
Lines SomeLines(std::size_t bytes) {
    Lines lines;
    std::size_t total = 0;
    for (std::size_t i = 0; total < bytes; ++i) {
        lines.push_back(std::string(i * 37 % 256, static_cast<char>('a' + i % 26)));
        total += lines.back().size();
    }
    return lines;
}

TEST(TaglineLines, EachLineComesBackAsItWentIn) {
    struct Case {
        const char* name;
        Lines lines;
        std::uint64_t reserved;  // bytes made room for ahead
    };
    const Case cases[] = {
        {"no line", {}, 0},
        {"empty lines only, no block at all", {"", "", ""}, 0},
        {"an empty line first and last", {"", "a", "", "bc", ""}, 3},
        {"room made for all", SomeLines(10000), 20000},
        {"no room made ahead", SomeLines(10000), 0},
        {"growing past half a large page", SomeLines(3u << 20), 100},
        {"room for some only", SomeLines(3u << 20), 1u << 20},
    };
    for (const Case& c : cases) {
        TaglineLines lines;
        ReserveLines(lines, c.reserved, 1);
        for (const std::string& line : c.lines) AppendLine(lines, line);
        ASSERT_EQ(LineCount(lines), c.lines.size()) << c.name;
        for (std::size_t i = 0; i < c.lines.size(); ++i) ASSERT_EQ(LineAt(lines, i), c.lines[i]) << c.name << ", line " << i;
        EXPECT_EQ(LinesOf(lines), c.lines) << c.name;
        EXPECT_EQ(LinesOf(PackedLines(c.lines)), c.lines) << c.name;
    }
}

}  // namespace
