// A tagline file read whole into memory and cut into lines with every thread at once: a line
// ends at CR LF, at a CR alone or at an LF alone, and the first 1Ah ends the file. The sorter
// reads every input and an existing output file this way.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/files/text_file.h"
#include "platform/process/worker_pool.h"
#include "sorter/large_array.h"

// A line of the file in eight bytes, as the table of a large file takes them by the million.
// A file held whole is far below a terabyte, and a line of more than 16 MiB characters is as
// much longer than a tagline as its length says.
struct LineSpan {
    static constexpr std::uint64_t kFarthest = (std::uint64_t{1} << 40) - 1;
    static constexpr std::uint64_t kLongest = (std::uint64_t{1} << 24) - 1;
    std::uint64_t start : 40;
    std::uint64_t length : 24;  // as in the file, longer than 255 characters included
};
static_assert(sizeof(LineSpan) == 8, "the table takes eight bytes a line");

inline LineSpan SpanOf(std::uint64_t start, std::uint64_t length) {
    return {start, length < LineSpan::kLongest ? length : LineSpan::kLongest};
}

struct TaglineFile {
    ByteBuffer bytes;  // the whole file as read
    std::uint64_t end = 0;  // where the first 1Ah stands (the size when there is none)
    LargeArray<LineSpan> lines;
    std::int64_t long_lines = 0;       // lines longer than 255 characters
    std::int64_t first_long_line = 0;  // the number of the first of them (from 1); 0 for none
    bool goes_on_after_mark = false;   // a byte other than 1Ah follows the first 1Ah
    LineEnds form = LineEnds::kCrLf;     // the form of its line ends (CR LF when mixed or none)
};

// 0; the DOS error of the opening; or kDosReadFault when a read failed. Read and cut on the
// pool's threads; throws std::bad_alloc where the memory cannot be had.
int ReadTaglineFile(WorkerPool& workers, std::string_view path, TaglineFile& file);
// Gives the memory back.
void ReleaseTaglineFile(TaglineFile& file);
