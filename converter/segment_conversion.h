// Converting the lines of one segment of an input on several threads at once. Each line is
// converted on its own (the keyword search starts afresh on every line), so the result is
// the same on any number of threads: the converted lines in the order of the input.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"

// The line ends that a segment holds, a bit for each form.
enum LineEndBits : std::uint8_t { kCrLfBit = 1, kLfBit = 2, kCrBit = 4 };

struct SegmentResult {
    std::vector<std::string> converted;  // the converted lines, each with its line end, in parts
    long lines = 0;
    long cut_lines = 0;      // lines longer than 255 characters, of which the first 255 are used
    long stopped_lines = 0;  // conversions stopped because the keywords bring each other back
    long first_stopped = 0;  // the first of them, counted from 1 in the segment; 0 for none
    std::uint8_t ends_met = 0;
};

// The form of the first line end in lines; CR LF when there is none.
LineEnds FirstLineEnds(std::string_view lines);

// Converts the whole lines (as NextSegment hands them out) on up to threads threads, each
// line written with line_end behind it. Needs PrepareKeywordSearch.
void ConvertSegment(std::string_view lines, std::string_view line_end, int threads, SegmentResult& result);
