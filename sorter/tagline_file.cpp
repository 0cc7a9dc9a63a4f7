#include "sorter/tagline_file.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/files/files.h"
#include "platform/files/positioned_io.h"
#include "platform/files/untyped_file.h"
#include "sorter/byte_words.h"
#include "sorter/parallel.h"

namespace {

constexpr char kEndOfFile = 0x1A;
constexpr std::uint64_t kLineLength = 255;
// Below this size a file is cut into lines by one thread.
constexpr std::uint64_t kSmallestPart = 1u << 16;

// What one part of the file holds: its line ends by form, and where the line after its last
// line end starts (0 when it has none).
struct PartCounts {
    std::uint64_t ends = 0;
    std::uint64_t next_start = 0;
    std::int64_t cr_lf = 0;
    std::int64_t cr = 0;
    std::int64_t lf = 0;
};

// What one part adds to the line table: its lines longer than a tagline.
struct PartLongLines {
    std::int64_t count = 0;
    std::uint64_t first = 0;  // the index of the first of them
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
        errors[piece] = DosReadAt(file, static_cast<std::int64_t>(from), bytes.data() + from, count, got[piece]);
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
        if (filled == bytes.size()) bytes.Resize(bytes.size() * 2);
        const auto room = static_cast<std::uint32_t>(std::min<std::uint64_t>(bytes.size() - filled, kReadPiece));
        std::uint32_t count = 0;
        if (DosRead(file, bytes.data() + filled, room, count) != 0) {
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

// Calls found(at, next) for each line end in [from, to) of data[0, end), in order: a CR, or an
// LF that does not follow a CR; at is its first byte, next the start of the line after it.
// The text is taken eight bytes at a time, and only the CRs and LFs in them are looked at.
template <typename Found>
void ForEachLineEnd(const char* data, std::uint64_t end, std::uint64_t from, std::uint64_t to, Found found) {
    auto take = [&](std::uint64_t at) {
        if (data[at] == '\r') {
            found(at, at + 1 < end && data[at + 1] == '\n' ? at + 2 : at + 1);
        } else if (at == 0 || data[at - 1] != '\r') {
            found(at, at + 1);
        }
    };
    std::uint64_t at = from;
    for (; at + 8 <= to; at += 8) {
        const std::uint64_t word = LoadWord(data + at);
        for (std::uint64_t ends = BytesEqualTo(word, '\r') | BytesEqualTo(word, '\n'); ends != 0;) {
            const unsigned place = FirstByte(ends);
            take(at + place);
            ends = WithoutByte(ends, place);
        }
    }
    for (; at < to; ++at) {
        if (data[at] == '\r' || data[at] == '\n') take(at);
    }
}

}  // namespace

int ReadTaglineFile(std::string_view path, TaglineFile& file) {
    file = TaglineFile{};
    if (int error = ReadWhole(path, file.bytes); error != 0) return error;
    const char* data = file.bytes.data();
    const std::uint64_t size = file.bytes.size();
    const std::size_t parts = static_cast<std::size_t>(
        std::clamp<std::uint64_t>(size / kSmallestPart, 1, static_cast<std::uint64_t>(SorterThreadCount()) * 4));
    auto part_start = [&](std::size_t part) { return size * part / parts; };

    // Each part looks for the first 1Ah in it and counts the line ends before that: the
    // counts of a part that begins after the file's first 1Ah are dropped, so that each part
    // then writes its lines straight into their places.
    std::vector<std::uint64_t> marks(parts, size);
    std::vector<PartCounts> counts(parts);
    ParallelFor(parts, [&](std::size_t part) {
        const std::uint64_t from = part_start(part);
        std::uint64_t to = part_start(part + 1);
        if (const void* mark = std::memchr(data + from, kEndOfFile, to - from); mark != nullptr) {
            to = static_cast<std::uint64_t>(static_cast<const char*>(mark) - data);
            marks[part] = to;
        }
        // Counted apart from the other parts' counts, which share its cache lines. A CR just
        // before the 1Ah sees the 1Ah after it, as it would at the end of the text.
        PartCounts count;
        ForEachLineEnd(data, size, from, to, [&](std::uint64_t at, std::uint64_t next) {
            ++count.ends;
            count.next_start = next;
            if (next == at + 2) {
                ++count.cr_lf;
            } else if (data[at] == '\r') {
                ++count.cr;
            } else {
                ++count.lf;
            }
        });
        counts[part] = count;
    });
    file.end = *std::min_element(marks.begin(), marks.end());
    for (std::uint64_t at = file.end; at < size; ++at) {
        if (data[at] != kEndOfFile) {
            // A run of 1Ah at the end is the padding of old files, not text.
            file.goes_on_after_mark = true;
            break;
        }
    }
    const std::uint64_t end = file.end;
    for (std::size_t part = 0; part < parts; ++part) {
        if (part_start(part) >= end) counts[part] = PartCounts{};
    }
    auto part_from = [&](std::size_t part) { return std::min(part_start(part), end); };

    // Line k runs from the start after line end k - 1 to line end k; a last line without an
    // end runs to the end of the file.
    std::vector<std::uint64_t> first_line(parts + 1, 0);
    std::vector<std::uint64_t> first_start(parts + 1, 0);
    PartCounts total;
    for (std::size_t part = 0; part < parts; ++part) {
        first_line[part + 1] = first_line[part] + counts[part].ends;
        first_start[part + 1] = counts[part].ends == 0 ? first_start[part] : counts[part].next_start;
        total.cr_lf += counts[part].cr_lf;
        total.cr += counts[part].cr;
        total.lf += counts[part].lf;
    }
    const std::uint64_t ended = first_line[parts];
    const std::uint64_t last_start = first_start[parts];
    const bool open_last = last_start < end;
    file.lines.Resize(ended + (open_last ? 1 : 0));
    std::vector<PartLongLines> long_lines(parts);
    ParallelFor(parts, [&](std::size_t part) {
        std::uint64_t start = first_start[part];
        std::uint64_t index = first_line[part];
        PartLongLines long_ones;
        LineSpan* lines = file.lines.data();
        ForEachLineEnd(data, end, part_from(part), part_from(part + 1), [&](std::uint64_t at, std::uint64_t next) {
            lines[index] = {start, at - start};
            if (at - start > kLineLength && long_ones.count++ == 0) long_ones.first = index;
            ++index;
            start = next;
        });
        long_lines[part] = long_ones;
    });
    if (open_last) {
        file.lines.back() = {last_start, end - last_start};
        if (end - last_start > kLineLength) {
            long_lines.push_back({1, ended});
        }
    }
    for (const PartLongLines& long_ones : long_lines) {
        if (long_ones.count > 0 && file.long_lines == 0) file.first_long_line = static_cast<std::int64_t>(long_ones.first) + 1;
        file.long_lines += long_ones.count;
    }
    if (total.cr > 0 && total.cr_lf == 0 && total.lf == 0) file.form = LineEnds::kCr;
    if (total.lf > 0 && total.cr_lf == 0 && total.cr == 0) file.form = LineEnds::kLf;
    return 0;
}

void ReleaseTaglineFile(TaglineFile& file) {
    file.bytes = ByteBuffer{};
    file.lines = LargeArray<LineSpan>{};
}
