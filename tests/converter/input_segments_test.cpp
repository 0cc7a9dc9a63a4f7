// The input read in segments of whole lines, against a plain model of the line rule, with
// segments far smaller than the lines so that every line end and every 1Ah falls on a
// segment boundary somewhere.
#include "converter/input_segments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "converter/segment_conversion.h"
#include "tests/support/program_run.h"

namespace {

std::string Shown(std::string_view bytes) {
    std::string shown;
    for (char c : bytes) shown += c == '\r' ? std::string("<CR>") : c == '\n' ? std::string("<LF>") : std::string(1, c);
    return shown;
}

// A line and the line end it had ("" for the last line without one).
struct ModelLine {
    std::string text;
    std::string end;
    bool operator==(const ModelLine&) const = default;
};

// The rule, byte by byte: CR LF, CR and LF end a line, 1Ah ends the file; each line cut to
// longest.
std::vector<ModelLine> ModelLines(const std::string& bytes, std::size_t longest) {
    std::vector<ModelLine> lines;
    std::string text;
    std::size_t at = 0;
    for (; at < bytes.size() && bytes[at] != '\x1A'; ++at) {
        char c = bytes[at];
        if (c != '\r' && c != '\n') {
            text += c;
            continue;
        }
        std::string end(1, c);
        if (c == '\r' && at + 1 < bytes.size() && bytes[at + 1] == '\n') end = "\r\n", ++at;
        lines.push_back({text.substr(0, longest), end});
        text.clear();
    }
    if (!text.empty()) lines.push_back({text.substr(0, longest), ""});
    return lines;
}

// The lines of the handed-out segments, split the same way (a segment holds whole lines).
std::vector<ModelLine> SegmentLines(const std::string& path, std::size_t segment_bytes, std::size_t longest) {
    InputSegments input;
    input.segment_bytes = segment_bytes;
    EXPECT_EQ(OpenSegments(path, input), 0);
    std::vector<ModelLine> lines;
    std::string segment;
    while (true) {
        EXPECT_EQ(NextSegment(input, segment), 0);
        if (segment.empty()) break;
        std::vector<ModelLine> these = ModelLines(std::string(segment), longest);
        // A segment ends at a line end, or at the file's end.
        EXPECT_TRUE(segment.back() == '\r' || segment.back() == '\n' || input.at_end) << Shown(segment);
        lines.insert(lines.end(), these.begin(), these.end());
    }
    EXPECT_EQ(CloseSegments(input), 0);
    return lines;
}

TEST(InputSegments, HandOutEveryLineWholeAcrossSegmentBoundaries) {
    const std::string long_line(700, 'x');
    const std::string inputs[] = {
        "",
        "one line without end",
        "crlf\r\nlines\r\n",
        "lf\nlines\n",
        "cr\rlines\r",
        "mixed\r\nends\nand\rmore\r\n",
        "\r\n\r\n\n\n\r\r",
        "\n\r",  // an LF line, then a CR line: no CR LF
        "before\x1A" "after\r\n",
        "ends in a cr\r",
        "a\r\n\x1A",
        long_line + "\r\nshort\r\n" + long_line + "\r" + long_line + "\n" + long_line,
        long_line + "\r\n" + long_line + "\x1A" + long_line,
    };
    for (const std::string& bytes : inputs) {
        TempDir dir;
        WriteFileBytes(dir / "IN.TAG", bytes);
        // Whole lines where the segment is large; lines cut past 256 where it is not.
        std::vector<ModelLine> whole = ModelLines(bytes, std::string::npos);
        EXPECT_EQ(SegmentLines(dir / "IN.TAG", 1 << 20, std::string::npos), whole) << Shown(bytes);
        std::vector<ModelLine> cut = ModelLines(bytes, 256);
        for (std::size_t segment_bytes : {1, 2, 3, 5, 64, 255, 256, 257, 300}) {
            EXPECT_EQ(SegmentLines(dir / "IN.TAG", segment_bytes, 256), cut) << Shown(bytes) << ", " << segment_bytes;
        }
    }
}

TEST(InputSegments, TheFirstLineEndGivesTheForm) {
    struct Case {
        std::string lines;
        LineEnds ends;
    };
    const Case cases[] = {
        {"a\r\nb\n", LineEnds::kCrLf}, {"a\nb\r\n", LineEnds::kLf}, {"a\rb\r\n", LineEnds::kCr},
        {"\r", LineEnds::kCr},         {"\n", LineEnds::kLf},       {"no end", LineEnds::kCrLf},
        {"", LineEnds::kCrLf},
    };
    for (const Case& c : cases) EXPECT_EQ(FirstLineEnds(c.lines), c.ends) << Shown(c.lines);
}

}  // namespace
