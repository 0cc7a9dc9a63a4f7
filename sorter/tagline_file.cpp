#include "sorter/tagline_file.h"

#include <algorithm>
#include <cstring>

#include "platform/files.h"
#include "platform/positioned_io.h"
#include "platform/untyped_file.h"
#include "sorter/parallel.h"

namespace {

constexpr char kEndOfFile = 0x1A;
constexpr std::uint64_t kLineLength = 255;
// Below this size a file is cut into lines by one thread.
constexpr std::uint64_t kSmallestPart = 1u << 16;

// What one part of the file holds: the line ends in it, each with the start of the line after.
struct PartLines {
    std::vector<LineSpan> ends;  // start: the line end's first byte; length: the next start
    std::int64_t cr_lf = 0;
    std::int64_t cr = 0;
    std::int64_t lf = 0;
};

// Pieces of a file read by all threads at once.
constexpr std::uint64_t kReadPiece = 1u << 22;

// The whole file: the size it has read in pieces at once, then whatever follows (a file that
// grew, or one whose size says nothing, such as those of the process file system).
int ReadWhole(std::string_view path, ByteBuffer& bytes) {
    DosFile file;
    if (int error = DosOpen(path, FileMode::kRead, file); error != 0) return error;
    std::int64_t size = 0;
    if (DosSize(file, size) != 0) size = 0;
    bytes.Resize(static_cast<std::uint64_t>(size) + 1);
    const auto whole = static_cast<std::uint64_t>(size);
    const std::size_t pieces = static_cast<std::size_t>((whole + kReadPiece - 1) / kReadPiece);
    std::vector<int> errors(pieces, 0);
    std::vector<std::uint64_t> got(pieces, 0);
    ParallelFor(pieces, [&](std::size_t piece) {
        const std::uint64_t from = piece * kReadPiece;
        const std::uint64_t count = std::min(kReadPiece, whole - from);
        errors[piece] = DosReadAt(file, static_cast<std::int64_t>(from), bytes.data.get() + from, count, got[piece]);
    });
    std::uint64_t filled = 0;
    for (std::size_t piece = 0; piece < pieces; ++piece) {
        if (errors[piece] != 0) {
            DosClose(file);
            return kDosReadFault;
        }
        filled += got[piece];
        // A file that shrank ends at its first short piece.
        if (got[piece] < std::min(kReadPiece, whole - piece * kReadPiece)) break;
    }
    if (DosSeek(file, static_cast<std::int64_t>(filled)) != 0) {
        DosClose(file);
        return kDosReadFault;
    }
    for (;;) {
        if (filled == bytes.size) bytes.Resize(bytes.size * 2);
        const auto room = static_cast<std::uint32_t>(std::min<std::uint64_t>(bytes.size - filled, kReadPiece));
        std::uint32_t count = 0;
        if (DosRead(file, bytes.data.get() + filled, room, count) != 0) {
            DosClose(file);
            return kDosReadFault;
        }
        if (count == 0) break;
        filled += count;
    }
    DosClose(file);
    bytes.Resize(filled);
    return 0;
}

// Whether any of the eight bytes in word is CR or LF: a byte that is one of them becomes zero
// in one of the two words, and a zero byte shows in the high bit of the test.
bool HoldsLineEnd(std::uint64_t word) {
    constexpr std::uint64_t kOnes = 0x0101010101010101;
    constexpr std::uint64_t kHighBits = 0x8080808080808080;
    const std::uint64_t cr = word ^ (kOnes * '\r');
    const std::uint64_t lf = word ^ (kOnes * '\n');
    return (((cr - kOnes) & ~cr) | ((lf - kOnes) & ~lf)) & kHighBits;
}

// The line ends in [from, to) of data[0, end): a CR, or an LF that does not follow a CR.
// Eight bytes without either are passed over at once.
void FindLineEnds(const char* data, std::uint64_t end, std::uint64_t from, std::uint64_t to,
                  PartLines& part) {
    std::uint64_t at = from;
    while (at < to) {
        if (at + 8 <= to) {
            std::uint64_t word = 0;
            std::memcpy(&word, data + at, 8);
            if (!HoldsLineEnd(word)) {
                at += 8;
                continue;
            }
        }
        const std::uint64_t stop = std::min(to, at + 8);
        for (; at < stop; ++at) {
            const char byte = data[at];
            if (byte == '\r') {
                if (at + 1 < end && data[at + 1] == '\n') {
                    part.ends.push_back({at, at + 2});
                    ++part.cr_lf;
                } else {
                    part.ends.push_back({at, at + 1});
                    ++part.cr;
                }
            } else if (byte == '\n' && (at == 0 || data[at - 1] != '\r')) {
                part.ends.push_back({at, at + 1});
                ++part.lf;
            }
        }
    }
}

}  // namespace

int ReadTaglineFile(std::string_view path, TaglineFile& file) {
    file = TaglineFile{};
    if (int error = ReadWhole(path, file.bytes); error != 0) return error;
    const char* data = file.bytes.data.get();
    const std::uint64_t size = file.bytes.size;
    const std::size_t parts = static_cast<std::size_t>(
        std::clamp<std::uint64_t>(size / kSmallestPart, 1, static_cast<std::uint64_t>(SorterThreadCount()) * 4));
    auto part_start = [&](std::size_t part) { return size * part / parts; };

    std::vector<std::uint64_t> marks(parts, size);
    ParallelFor(parts, [&](std::size_t part) {
        const std::uint64_t from = part_start(part);
        const void* mark = std::memchr(data + from, kEndOfFile, part_start(part + 1) - from);
        if (mark != nullptr) marks[part] = static_cast<std::uint64_t>(static_cast<const char*>(mark) - data);
    });
    file.end = *std::min_element(marks.begin(), marks.end());
    for (std::uint64_t at = file.end; at < size; ++at) {
        if (data[at] != kEndOfFile) {
            // A run of 1Ah at the end is the padding of old files, not text.
            file.goes_on_after_mark = true;
            break;
        }
    }

    std::vector<PartLines> found(parts);
    const std::uint64_t end = file.end;
    ParallelFor(parts, [&](std::size_t part) {
        const std::uint64_t from = std::min(part_start(part), end);
        const std::uint64_t to = std::min(part_start(part + 1), end);
        found[part].ends.reserve(static_cast<std::size_t>((to - from) / 32));
        FindLineEnds(data, end, from, to, found[part]);
    });

    // Line k runs from the start after line end k - 1 to line end k; a last line without an
    // end runs to the end of the file.
    std::vector<std::size_t> first_line(parts + 1, 0);
    std::vector<std::uint64_t> first_start(parts + 1, 0);
    PartLines total;
    for (std::size_t part = 0; part < parts; ++part) {
        first_line[part + 1] = first_line[part] + found[part].ends.size();
        first_start[part + 1] = found[part].ends.empty() ? first_start[part] : found[part].ends.back().length;
        total.cr_lf += found[part].cr_lf;
        total.cr += found[part].cr;
        total.lf += found[part].lf;
    }
    const std::size_t ended = first_line[parts];
    const std::uint64_t last_start = first_start[parts];
    const bool open_last = last_start < end;
    file.lines.resize(ended + (open_last ? 1 : 0));
    ParallelFor(parts, [&](std::size_t part) {
        std::uint64_t start = first_start[part];
        LineSpan* line = file.lines.data() + first_line[part];
        for (const LineSpan& line_end : found[part].ends) {
            *line++ = {start, line_end.start - start};
            start = line_end.length;
        }
    });
    found.clear();
    if (open_last) file.lines.back() = {last_start, end - last_start};

    for (std::size_t line = 0; line < file.lines.size(); ++line) {
        if (file.lines[line].length > kLineLength) {
            if (file.long_lines++ == 0) file.first_long_line = static_cast<std::int64_t>(line) + 1;
        }
    }
    if (total.cr > 0 && total.cr_lf == 0 && total.lf == 0) file.form = LineEnds::kCr;
    if (total.lf > 0 && total.cr_lf == 0 && total.cr == 0) file.form = LineEnds::kLf;
    return 0;
}

void ByteBuffer::Resize(std::uint64_t new_size) {
    if (new_size > capacity) {
        std::unique_ptr<char[]> grown(new char[new_size]);
        if (size > 0) std::memcpy(grown.get(), data.get(), size);
        data = std::move(grown);
        capacity = new_size;
    }
    size = new_size;
}

void ReleaseTaglineFile(TaglineFile& file) {
    file.bytes = ByteBuffer{};
    std::vector<LineSpan>().swap(file.lines);
}
