#include "sorter/tagline_file.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "platform/files/files.h"
#include "platform/files/positioned_io.h"
#include "platform/files/untyped_file.h"
#include "sorter/byte_words.h"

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
int ReadWhole(WorkerPool& workers, std::string_view path, ByteBuffer& bytes) {
    DosFile file;
    if (int error = DosOpen(path, FileMode::kRead, file); error != 0) return error;
    std::int64_t size = 0;
    if (DosSize(file, size) != 0) size = 0;
    bytes.Resize(static_cast<std::uint64_t>(size) + 1);
    const auto whole = static_cast<std::uint64_t>(size);
    const std::size_t pieces = static_cast<std::size_t>((whole + kReadPiece - 1) / kReadPiece);
    std::vector<int> errors(pieces, 0);
    std::vector<std::uint64_t> got(pieces, 0);
    ParallelFor(workers, pieces, [&](std::size_t piece) {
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

// The parts a file is cut into, each looked at by one thread: the same cut for every pass.
struct FileParts {
    std::size_t count = 1;
    std::uint64_t size = 0;
    std::uint64_t end = 0;  // the text's end: parts are cut there for the lines
    std::uint64_t Start(std::size_t part) const { return size * part / count; }
    std::uint64_t TextStart(std::size_t part) const { return std::min(Start(part), end); }
};

// One part looks for the first 1Ah in it (its place goes to mark) and counts the line ends
// before that. A CR just before the 1Ah sees the 1Ah after it, as it would at the end of the
// text.
PartCounts CountPart(const char* data, const FileParts& parts, std::size_t part, std::uint64_t& mark) {
    const std::uint64_t from = parts.Start(part);
    std::uint64_t to = parts.Start(part + 1);
    if (const void* found = std::memchr(data + from, kEndOfFile, to - from); found != nullptr) {
        to = static_cast<std::uint64_t>(static_cast<const char*>(found) - data);
        mark = to;
    }
    PartCounts count;
    ForEachLineEnd(data, parts.size, from, to, [&](std::uint64_t at, std::uint64_t next) {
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
    return count;
}

// The text ends at the first 1Ah; a run of 1Ah at the end is the padding of old files, not
// text.
void FindTextEnd(TaglineFile& file, const std::vector<std::uint64_t>& marks) {
    file.end = *std::min_element(marks.begin(), marks.end());
    for (std::uint64_t at = file.end; at < file.bytes.size(); ++at) {
        if (file.bytes.data()[at] != kEndOfFile) {
            file.goes_on_after_mark = true;
            return;
        }
    }
}

// The line ends' form: CR alone or LF alone where every end has it, else CR LF.
LineEnds FormOf(const std::vector<PartCounts>& counts) {
    PartCounts total;
    for (const PartCounts& count : counts) {
        total.cr_lf += count.cr_lf;
        total.cr += count.cr;
        total.lf += count.lf;
    }
    if (total.cr > 0 && total.cr_lf == 0 && total.lf == 0) return LineEnds::kCr;
    if (total.lf > 0 && total.cr_lf == 0 && total.cr == 0) return LineEnds::kLf;
    return LineEnds::kCrLf;
}

// Line k runs from the start after line end k - 1 to line end k; a last line without an end
// runs to the end of the text. Each part writes its lines straight into their places, from
// the line and the start that the parts before it give.
void FillLineTable(WorkerPool& workers, TaglineFile& file, const FileParts& parts, const std::vector<PartCounts>& counts) {
    std::vector<std::uint64_t> first_line(parts.count + 1, 0);
    std::vector<std::uint64_t> first_start(parts.count + 1, 0);
    for (std::size_t part = 0; part < parts.count; ++part) {
        first_line[part + 1] = first_line[part] + counts[part].ends;
        first_start[part + 1] = counts[part].ends == 0 ? first_start[part] : counts[part].next_start;
    }
    const std::uint64_t ended = first_line[parts.count];
    const std::uint64_t last_start = first_start[parts.count];
    const std::uint64_t end = parts.end;
    const bool open_last = last_start < end;
    file.lines.Resize(ended + (open_last ? 1 : 0));
    std::vector<PartLongLines> long_lines(parts.count);
    const char* data = file.bytes.data();
    ParallelFor(workers, parts.count, [&](std::size_t part) {
        std::uint64_t start = first_start[part];
        std::uint64_t index = first_line[part];
        PartLongLines long_ones;
        LineSpan* lines = file.lines.data();
        ForEachLineEnd(data, end, parts.TextStart(part), parts.TextStart(part + 1), [&](std::uint64_t at, std::uint64_t next) {
            lines[index] = SpanOf(start, at - start);
            if (at - start > kLineLength && long_ones.count++ == 0) long_ones.first = index;
            ++index;
            start = next;
        });
        long_lines[part] = long_ones;
    });
    if (open_last) {
        file.lines.back() = SpanOf(last_start, end - last_start);
        if (end - last_start > kLineLength) long_lines.push_back({1, ended});
    }
    for (const PartLongLines& long_ones : long_lines) {
        if (long_ones.count > 0 && file.long_lines == 0) file.first_long_line = static_cast<std::int64_t>(long_ones.first) + 1;
        file.long_lines += long_ones.count;
    }
}

}  // namespace

int ReadTaglineFile(WorkerPool& workers, std::string_view path, TaglineFile& file) {
    file = TaglineFile{};
    if (int error = ReadWhole(workers, path, file.bytes); error != 0) return error;
    FileParts parts;
    parts.size = file.bytes.size();
    // Such a file is held whole nowhere; its lines would not fit their table.
    if (parts.size > LineSpan::kFarthest) throw std::bad_alloc();
    parts.count = static_cast<std::size_t>(
        std::clamp<std::uint64_t>(parts.size / kSmallestPart, 1, static_cast<std::uint64_t>(WorkerCount(workers)) * 4));
    // The counts of a part that begins after the file's first 1Ah are dropped, so that each
    // part then writes its lines straight into their places. Each part counts apart from the
    // other parts' counts, which share its cache lines.
    std::vector<std::uint64_t> marks(parts.count, parts.size);
    std::vector<PartCounts> counts(parts.count);
    ParallelFor(workers, parts.count, [&](std::size_t part) {
        counts[part] = CountPart(file.bytes.data(), parts, part, marks[part]);
    });
    FindTextEnd(file, marks);
    parts.end = file.end;
    for (std::size_t part = 0; part < parts.count; ++part) {
        if (parts.Start(part) >= parts.end) counts[part] = PartCounts{};
    }
    FillLineTable(workers, file, parts, counts);
    file.form = FormOf(counts);
    return 0;
}

void ReleaseTaglineFile(TaglineFile& file) {
    file.bytes = ByteBuffer{};
    file.lines = LargeArray<LineSpan>{};
}
