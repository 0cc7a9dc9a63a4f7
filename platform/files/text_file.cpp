// Text files: buffered line reading that takes CR LF, CR and LF as line ends, buffered
// writing with the first error kept pending.
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/files/dos_error.h"
#include "platform/files/file_gate.h"
#include "platform/files/files.h"
#include "platform/files/text_file.h"
#include "platform/files/untyped_file.h"

namespace {

constexpr char kEndOfFile = 0x1A;
constexpr std::size_t kSmallestBuffer = 128;
// Append looks for the end-of-file mark in the file's last 128 bytes, as DOS programs do.
constexpr std::int64_t kAppendScanBytes = 128;

void Reset(TextFile& file, std::size_t buffer_size, bool writing) {
    file.file.handle = -1;
    file.writing = writing;
    file.error = 0;
    file.buffer.assign(std::max(buffer_size, kSmallestBuffer), '\0');
    file.position = 0;
    file.filled = 0;
    file.end_of_data = false;
    file.buffer_offset = 0;
    file.ends_met = 0;
    file.line_cut = false;
    file.more_after_mark = false;
    file.mark_offset = -1;
    file.write_ends = LineEnds::kCrLf;
    file.kept_after_mark.clear();
}

// Reads the next piece of the file into the buffer; false at the end of the data or on a
// read error.
bool Refill(TextFile& file) {
    if (file.end_of_data) return false;
    file.buffer_offset += static_cast<std::int64_t>(file.filled);
    file.position = 0;
    file.filled = 0;
    ssize_t got = GateRead(file.file.handle, file.buffer.data(), file.buffer.size());
    if (got <= 0) {
        if (got < 0 && file.error == 0) file.error = DosErrorOf(errno, HostAction::kRead, std::string());
        file.end_of_data = true;
        return false;
    }
    file.filled = static_cast<std::size_t>(got);
    return true;
}

// Makes sure a byte waits at file.position; false at the end of the data or on a read error.
// Called several times for every line: the test for a byte in the buffer stays inline.
inline bool Fill(TextFile& file) { return file.position < file.filled || Refill(file); }

int ReadingState(const TextFile& file) {
    if (file.file.handle < 0) return kDosFileNotOpen;
    if (file.writing) return kDosNotOpenForReading;
    return file.error;
}

enum EndBit : std::uint8_t { kCrLfBit = 1, kLfBit = 2, kCrBit = 4 };

// The 1Ah at file.position ends the file. What follows it is looked at only to tell whether
// the file holds more than its text: a run of 1Ah is the usual padding, anything else is
// data that a writer must not drop. Nothing after the mark is read as a line.
void StopAtMark(TextFile& file) {
    file.mark_offset = file.buffer_offset + static_cast<std::int64_t>(file.position);
    ++file.position;
    while (!file.more_after_mark && Fill(file)) {
        const char* begin = file.buffer.data() + file.position;
        const char* end = file.buffer.data() + file.filled;
        file.more_after_mark = std::find_if(begin, end, [](char c) { return c != kEndOfFile; }) != end;
        file.position = file.filled;
    }
    file.position = file.filled;
    file.end_of_data = true;
}

// The bytes that end a line or the file. The scan for them is the reader's inner loop: it
// compares sixteen bytes at a time, and the bytes of the last few one by one.
constexpr bool IsLineStop(char c) { return c == '\r' || c == '\n' || c == kEndOfFile; }

using SixteenBytes = unsigned char __attribute__((vector_size(16)));

// The place of the first byte whose mark is set (all its bits) among the eight of word, the
// first byte of the file being the lowest on a little-endian host.
int FirstMarked(std::uint64_t word) {
    if constexpr (std::endian::native == std::endian::big) return std::countl_zero(word) / 8;
    return std::countr_zero(word) / 8;
}

const char* NextStop(const char* begin, const char* end) {
    while (end - begin >= 16) {
        SixteenBytes bytes;
        std::memcpy(&bytes, begin, sizeof bytes);
        const auto marks = (bytes == '\r') | (bytes == '\n') | (bytes == static_cast<unsigned char>(kEndOfFile));
        std::uint64_t halves[2];
        std::memcpy(halves, &marks, sizeof halves);
        if (halves[0] != 0) return begin + FirstMarked(halves[0]);
        if (halves[1] != 0) return begin + 8 + FirstMarked(halves[1]);
        begin += 16;
    }
    while (begin < end && !IsLineStop(*begin)) ++begin;
    return begin;
}

// One line, handed to append in pieces up to limit characters; the rest of a longer line is
// passed over.
template <typename Append>
int ReadLineBy(TextFile& file, std::size_t limit, Append&& append) {
    int state = ReadingState(file);
    if (state != 0) return state;
    file.line_cut = false;
    std::size_t length = 0;
    while (Fill(file)) {
        const char* begin = file.buffer.data() + file.position;
        const char* end = file.buffer.data() + file.filled;
        const char* stop = NextStop(begin, end);
        std::size_t count = static_cast<std::size_t>(stop - begin);
        std::size_t kept = std::min(count, limit - length);
        if (kept < count) file.line_cut = true;
        append(begin, kept);
        length += kept;
        file.position += count;
        if (stop == end) continue;
        char found = *stop;
        if (found == kEndOfFile) {
            StopAtMark(file);
            break;
        }
        ++file.position;
        if (found == '\n') {
            file.ends_met |= kLfBit;
        } else if (Fill(file) && file.buffer[file.position] == '\n') {
            ++file.position;  // an LF right after the CR belongs to the line end
            file.ends_met |= kCrLfBit;
        } else {
            file.ends_met |= kCrBit;
        }
        break;
    }
    return file.error;
}

int Flush(TextFile& file) {
    std::size_t done = 0;
    while (file.error == 0 && done < file.filled) {
        ssize_t put = GateWrite(file.file.handle, file.buffer.data() + done, file.filled - done);
        if (put < 0) {
            file.error = DosErrorOf(errno, HostAction::kWrite, std::string());
        } else if (put == 0) {
            file.error = kDosWriteFault;
        } else {
            done += static_cast<std::size_t>(put);
        }
    }
    file.filled = 0;
    return file.error;
}

int OpenForWriting(std::string_view path, TextFile& file, std::size_t buffer_size, bool append) {
    Reset(file, buffer_size, true);
    int result = append ? DosOpen(path, FileMode::kReadWrite, file.file) : DosCreate(path, file.file);
    if (result != kDosOk || !append) return result;

    // Writing continues at the end, or over the first 1Ah among the last bytes. A run of 1Ah
    // from there to the end is padding and is cut off; other bytes behind the mark are data
    // the file holds beyond its text, and are kept to follow the appended text.
    std::int64_t size = 0;
    result = DosSize(file.file, size);
    std::int64_t start = std::max<std::int64_t>(0, size - kAppendScanBytes);
    char tail[kAppendScanBytes];
    std::uint32_t got = 0;
    if (result == kDosOk) result = DosSeek(file.file, start);
    if (result == kDosOk) result = DosRead(file.file, tail, static_cast<std::uint32_t>(size - start), got);
    if (result == kDosOk) {
        const char* mark = static_cast<const char*>(std::memchr(tail, kEndOfFile, got));
        std::int64_t write_at = mark ? start + (mark - tail) : size;
        const char* tail_end = tail + got;
        if (mark && std::find_if(mark, tail_end, [](char c) { return c != kEndOfFile; }) != tail_end)
            file.kept_after_mark.assign(mark, tail_end);
        result = DosSeek(file.file, write_at);
        if (result == kDosOk && mark) result = DosTruncate(file.file);
    }
    if (result != kDosOk) {
        DosClose(file.file);
        file.file.handle = -1;
    }
    return result;
}

}  // namespace

int TextOpenRead(std::string_view path, TextFile& file, std::size_t buffer_size) {
    Reset(file, buffer_size, false);
    return DosOpen(path, FileMode::kRead, file.file);
}

int TextCreate(std::string_view path, TextFile& file, std::size_t buffer_size) {
    return OpenForWriting(path, file, buffer_size, false);
}

int TextWriteOn(DosFile&& open_file, TextFile& file, std::size_t buffer_size) {
    Reset(file, buffer_size, true);
    if (open_file.handle < 0) return kDosFileNotOpen;
    file.file = std::move(open_file);
    return kDosOk;
}

int TextAppend(std::string_view path, TextFile& file, std::size_t buffer_size) {
    return OpenForWriting(path, file, buffer_size, true);
}

bool TextEof(TextFile& file) {
    if (ReadingState(file) != 0) return true;
    if (!Fill(file)) return true;
    if (file.buffer[file.position] != kEndOfFile) return false;
    StopAtMark(file);
    return true;
}

int TextReadLine(TextFile& file, Text& line) {
    line.Clear();
    return ReadLineBy(file, Text::kMax, [&line](const char* data, std::size_t count) {
        line += std::string_view(data, count);
    });
}

int TextReadLongLine(TextFile& file, std::string& line, std::size_t limit) {
    line.clear();
    return ReadLineBy(file, limit, [&line](const char* data, std::size_t count) { line.append(data, count); });
}

LineEnds TextLineEnds(const TextFile& file) {
    switch (file.ends_met) {
        case kLfBit: return LineEnds::kLf;
        case kCrBit: return LineEnds::kCr;
        default: return LineEnds::kCrLf;
    }
}

std::string_view LineEndText(LineEnds ends) {
    switch (ends) {
        case LineEnds::kLf: return "\n";
        case LineEnds::kCr: return "\r";
        case LineEnds::kCrLf: break;
    }
    return "\r\n";
}

int TextReadAfterMark(TextFile& file, std::string& rest) {
    rest.clear();
    int state = ReadingState(file);
    if (state != 0) return state;
    if (file.mark_offset < 0) return kDosOk;
    int result = DosSeek(file.file, file.mark_offset);
    char chunk[8192];
    std::uint32_t got = sizeof chunk;
    while (result == kDosOk && got == sizeof chunk) {
        result = DosRead(file.file, chunk, sizeof chunk, got);
        if (result == kDosOk) rest.append(chunk, got);
    }
    return result;
}

int FileLineEnds(std::string_view path, LineEnds& ends, bool* more_after_mark) {
    ends = LineEnds::kCrLf;
    if (more_after_mark != nullptr) *more_after_mark = false;
    TextFile file;
    int result = TextOpenRead(path, file);
    if (result != kDosOk) return result;
    Text line;
    while (result == kDosOk && !TextEof(file)) result = TextReadLine(file, line);
    if (result == kDosOk) result = file.error;
    int closing = TextClose(file);
    if (result == kDosOk) result = closing;
    if (result == kDosOk) ends = TextLineEnds(file);
    if (result == kDosOk && more_after_mark != nullptr) *more_after_mark = file.more_after_mark;
    return result;
}

int TextWrite(TextFile& file, std::string_view text) {
    if (file.file.handle < 0) return kDosFileNotOpen;
    if (!file.writing) return kDosNotOpenForWriting;
    while (file.error == 0 && !text.empty()) {
        std::size_t room = file.buffer.size() - file.filled;
        std::size_t count = std::min(room, text.size());
        std::memcpy(file.buffer.data() + file.filled, text.data(), count);
        file.filled += count;
        text.remove_prefix(count);
        if (file.filled == file.buffer.size()) Flush(file);
    }
    return file.error;
}

int TextWriteLine(TextFile& file, std::string_view text) {
    int result = TextWrite(file, text);
    if (result != 0) return result;
    return TextWrite(file, LineEndText(file.write_ends));
}

int TextClose(TextFile& file) {
    if (file.file.handle < 0) return kDosFileNotOpen;
    if (file.writing) {
        // Kept until the next open: a caller whose close failed puts them back itself.
        if (!file.kept_after_mark.empty()) TextWrite(file, file.kept_after_mark);
        Flush(file);
    }
    int closing = DosClose(file.file);
    int result = file.error != 0 ? file.error : closing;
    file.error = 0;
    file.position = 0;
    file.filled = 0;
    file.end_of_data = false;
    file.buffer.clear();
    file.buffer.shrink_to_fit();
    return result;
}
