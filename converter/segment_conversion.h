// Converting the lines of one segment of an input on all threads at once. Each line is
// converted on its own (the keyword search starts afresh on every line), so the result is
// the same on any number of threads: the converted lines in the order of the input.
//
// The pool's threads start at the first segment and wait between segments; the program's own
// thread reads and writes meanwhile and then helps with what is left.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "converter/keyword_search.h"
#include "platform/files/text_file.h"
#include "platform/process/worker_pool.h"

// The line ends that a segment holds, a bit for each form.
enum LineEndBits : std::uint8_t { kCrLfBit = 1, kLfBit = 2, kCrBit = 4 };

// What the conversion of some lines tells the console.
struct LineCounts {
    long lines = 0;
    long cut_lines = 0;      // lines longer than 255 characters, of which the first 255 are used
    long stopped_lines = 0;  // conversions stopped because the keywords bring each other back
    long first_stopped = 0;  // the first of them, counted from 1; 0 for none
};

// Adds the counts of the lines that follow those of total.
void AddLineCounts(LineCounts& total, const LineCounts& following);

// A run of whole lines of a segment, and what their conversion gave.
struct SegmentPart {
    std::string_view lines;
    std::string converted;  // each line with its line end
    LineCounts counts;
    std::uint8_t ends_met = 0;
};

struct SegmentBatch {
    std::string lines;  // as NextSegment hands them out
    std::vector<SegmentPart> parts;
    std::size_t part_count = 0;  // parts[0, part_count) belong to these lines
    // The sums over the parts, once the conversion is finished.
    LineCounts counts;
    std::uint8_t ends_met = 0;
    WorkerLoop work;  // the conversion of one part, while the threads are at it
};

// The form of the first line end in lines; CR LF when there is none.
LineEnds FirstLineEnds(std::string_view lines);

// Starts converting the batch's lines by the table, each written with line_end behind it, on
// the pool's threads. One batch at a time; the table lives until the finish.
void StartConversion(WorkerPool& workers, const KeywordSearchTable& table, SegmentBatch& batch,
                     std::string_view line_end);

// Converts what is left of the batch on this thread too, waits for the rest, and sums the
// parts.
void FinishConversion(WorkerPool& workers, SegmentBatch& batch);
