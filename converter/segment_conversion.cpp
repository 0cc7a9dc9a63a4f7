#include "converter/segment_conversion.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include "converter/line_conversion.h"
#include "platform/text.h"

namespace {

// Lines are handed to the threads in parts of about this size: many more parts than
// threads, so that a thread that meets slow lines does not hold up the others.
constexpr std::size_t kPartBytes = 128 * 1024;

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

// The position after the line end at or behind from (CR LF counts as one), or the end.
std::size_t AfterNextLineEnd(std::string_view lines, std::size_t from) {
    std::size_t at = from;
    while (at < lines.size() && !IsLineEnd(lines[at])) ++at;
    if (at == lines.size()) return at;
    if (lines[at] == '\r' && at + 1 < lines.size() && lines[at + 1] == '\n') return at + 2;
    return at + 1;
}

struct Part {
    std::string_view lines;
    std::string converted;
    long lines_read = 0;
    long cut_lines = 0;
    long stopped_lines = 0;
    long first_stopped = 0;  // counted from 1 in the part
    std::uint8_t ends_met = 0;
};

void ConvertPart(Part& part, std::string_view line_end) {
    std::string_view lines = part.lines;
    part.converted.reserve(lines.size() + lines.size() / 8);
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
        ++part.lines_read;
        if (end - at > Text::kMax) ++part.cut_lines;
        LineOutcome outcome;
        Text result = ConvertLine(Text(lines.substr(at, end - at)), outcome);
        if (outcome == LineOutcome::kStopped) {
            if (part.stopped_lines == 0) part.first_stopped = part.lines_read;
            ++part.stopped_lines;
        }
        part.converted.append(result.View());
        part.converted.append(line_end);
        at = next;
    }
}

}  // namespace

LineEnds FirstLineEnds(std::string_view lines) {
    std::size_t end = 0;
    while (end < lines.size() && !IsLineEnd(lines[end])) ++end;
    if (end == lines.size()) return LineEnds::kCrLf;
    if (lines[end] == '\n') return LineEnds::kLf;
    if (end + 1 < lines.size() && lines[end + 1] == '\n') return LineEnds::kCrLf;
    return LineEnds::kCr;
}

void ConvertSegment(std::string_view lines, std::string_view line_end, int threads, SegmentResult& result) {
    // Parts end at line ends: each holds whole lines.
    std::vector<Part> parts;
    for (std::size_t from = 0; from < lines.size();) {
        std::size_t to = from + kPartBytes >= lines.size() ? lines.size() : AfterNextLineEnd(lines, from + kPartBytes);
        parts.emplace_back();
        parts.back().lines = lines.substr(from, to - from);
        from = to;
    }

    std::atomic<std::size_t> next_part{0};
    auto work = [&] {
        for (std::size_t i = next_part++; i < parts.size(); i = next_part++) ConvertPart(parts[i], line_end);
    };
    std::size_t helpers = std::min<std::size_t>(static_cast<std::size_t>(std::max(threads, 1)), parts.size());
    std::vector<std::thread> running;
    for (std::size_t i = 1; i < helpers; ++i) running.emplace_back(work);
    work();
    for (std::thread& thread : running) thread.join();

    result = SegmentResult();
    for (Part& part : parts) {
        if (part.stopped_lines > 0 && result.stopped_lines == 0)
            result.first_stopped = result.lines + part.first_stopped;
        result.stopped_lines += part.stopped_lines;
        result.lines += part.lines_read;
        result.cut_lines += part.cut_lines;
        result.ends_met |= part.ends_met;
        result.converted.push_back(std::move(part.converted));
    }
}
