/*
 * Cuts a segment into parts that end at line ends, converts them on the pool's threads and sums
 * what they report. StartConversion lays out the parts and hands out the work; FinishConversion
 * must follow before the converted texts, counts or line-end bits are read. Each part writes only
 * to its own SegmentPart, so the conversions share just the table, which they read.
 */
#include "converter/segment_conversion.h"

#include "converter/line_conversion.h"
#include "platform/text/text.h"

namespace {

// Lines are handed to the threads in parts of about this size: many more parts than
// threads, so that a thread that meets slow lines does not hold up the others.
constexpr std::size_t kPartBytes = 128 * 1024;

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

// The position after the line end at or behind from (CR LF counts as one), or the end.
std::size_t AfterNextLineEnd(std::string_view lines, std::size_t from) {
    // If from falls on the LF of a CR LF, that LF stops the search at once, so the pair still
    // stays whole in one part.
    std::size_t at = from;
    while (at < lines.size() && !IsLineEnd(lines[at])) ++at;
    if (at == lines.size()) return at;
    if (lines[at] == '\r' && at + 1 < lines.size() && lines[at + 1] == '\n') return at + 2;
    return at + 1;
}

void ConvertPart(const KeywordSearchTable& table, SegmentPart& part, std::string_view line_end) {
    std::string_view lines = part.lines;
    // Parts are used again for later segments, so everything the last one left is reset here.
    part.converted.clear();
    part.converted.reserve(lines.size() + lines.size() / 8);
    LineCounts& counts = part.counts;
    counts = LineCounts();
    part.ends_met = 0;
    std::size_t at = 0;
    while (at < lines.size()) {
        std::size_t end = at;
        while (end < lines.size() && !IsLineEnd(lines[end])) ++end;
        std::size_t next = end;
        if (end < lines.size()) {
            if (lines[end] == '\n') {
                part.ends_met |= kLfBit;
                next = end + 1;
            } else if (end + 1 < lines.size() && lines[end + 1] == '\n') {
                part.ends_met |= kCrLfBit;
                next = end + 2;
            } else {
                part.ends_met |= kCrBit;
                next = end + 1;
            }
        }
        // A last line without a line end counts too, and gets line_end like the others.
        ++counts.lines;
        if (end - at > Text::kMax) ++counts.cut_lines;
        LineOutcome outcome;
        Text result = ConvertLine(table, Text(lines.substr(at, end - at)), outcome);
        if (outcome == LineOutcome::kStopped) {
            // The current line is already counted, so this number starts from 1.
            if (counts.stopped_lines == 0) counts.first_stopped = counts.lines;
            ++counts.stopped_lines;
        }
        part.converted.append(result.View());
        part.converted.append(line_end);
        at = next;
    }
}

}  // namespace

void AddLineCounts(LineCounts& total, const LineCounts& following) {
    // This must come before the lines are added: with 100 lines in total and first_stopped 3 in
    // what follows, the result is 103.
    if (following.stopped_lines > 0 && total.stopped_lines == 0)
        total.first_stopped = total.lines + following.first_stopped;
    total.lines += following.lines;
    total.cut_lines += following.cut_lines;
    total.stopped_lines += following.stopped_lines;
}

LineEnds FirstLineEnds(std::string_view lines) {
    std::size_t end = 0;
    while (end < lines.size() && !IsLineEnd(lines[end])) ++end;
    if (end == lines.size()) return LineEnds::kCrLf;
    if (lines[end] == '\n') return LineEnds::kLf;
    if (end + 1 < lines.size() && lines[end + 1] == '\n') return LineEnds::kCrLf;
    return LineEnds::kCr;
}

void StartConversion(WorkerPool& workers, const KeywordSearchTable& table, SegmentBatch& batch,
                     std::string_view line_end) {
    // Parts end at line ends: each holds whole lines.
    std::string_view lines = batch.lines;
    batch.part_count = 0;
    for (std::size_t from = 0; from < lines.size();) {
        // A part runs past kPartBytes to the next line end, so to is always beyond from and the
        // loop ends. Empty input gives no parts.
        std::size_t to = from + kPartBytes >= lines.size() ? lines.size() : AfterNextLineEnd(lines, from + kPartBytes);
        // The vector grows only here, before the work starts; growing it later would move parts in
        // use.
        if (batch.part_count == batch.parts.size()) batch.parts.emplace_back();
        batch.parts[batch.part_count++].lines = lines.substr(from, to - from);
        from = to;
    }
    // The batch and table are held by reference and line_end is a view, so all three, with the
    // characters behind line_end, must stay in place until the finish.
    batch.work = [&table, &batch, line_end](std::size_t part) { ConvertPart(table, batch.parts[part], line_end); };
    StartParallelFor(workers, batch.part_count, batch.work);
}

void FinishConversion(WorkerPool& workers, SegmentBatch& batch) {
    FinishParallelFor(workers);
    batch.counts = LineCounts();
    batch.ends_met = 0;
    // Going in input order is what makes first_stopped a line number within the whole segment.
    for (std::size_t i = 0; i < batch.part_count; ++i) {
        AddLineCounts(batch.counts, batch.parts[i].counts);
        batch.ends_met |= batch.parts[i].ends_met;
    }
}
