/*
 * Splits a file into lines while holding one buffer of it. NextLine hands out views into that
 * buffer; when no finished line is left there, Refill moves the unfinished one to the front and
 * reads on behind it. The LineReader carries the state between calls, so StartLineReader, directly
 * or through OpenLineReader, has to come before the first NextLine. ReadLineFacts runs the whole
 * cycle and calls GoesOnAfterMark last, since that reads over the buffer.
 */
#include "sorter/line_reader.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/files/files.h"

namespace {

constexpr char kEndOfFile = 0x1A;
constexpr std::uint64_t kKept = 255;
constexpr std::uint64_t kSmallestPiece = 4096;

// Gives reader.size when the byte is not found, so that std::min of two results picks the nearer
// line end.
std::uint64_t FindFrom(const LineReader& reader, std::uint64_t from, char byte) {
    const char* data = reader.buffer.data();
    const void* found = std::memchr(data + from, byte, reader.size - from);
    return found == nullptr ? reader.size : static_cast<std::uint64_t>(static_cast<const char*>(found) - data);
}

// Keeps the unfinished line at start (at most its first 255 bytes, and a CR at its end that
// may be the first half of a CR LF) at the front, and fills the rest of the buffer.
bool Refill(LineReader& reader) {
    char* data = reader.buffer.data();
    std::uint64_t kept = reader.size - reader.start;
    const bool ends_in_cr = kept > 0 && data[reader.size - 1] == '\r';
    // A final CR does not count towards the 255: 255 characters and a CR are 256 bytes and move
    // whole. Of 300 characters and a CR, the first 255 stay, the CR is put back at index 255, and
    // carried_longer remembers the cut, which the new length no longer shows.
    if (kept > kKept + (ends_in_cr ? 1 : 0)) {
        std::memmove(data, data + reader.start, kKept);
        if (ends_in_cr) data[kKept] = '\r';
        kept = kKept + (ends_in_cr ? 1 : 0);
        reader.carried_longer = true;
    } else {
        std::memmove(data, data + reader.start, kept);
    }
    reader.start = 0;
    reader.size = kept;
    // At most 256 bytes are kept and the buffer holds at least 4096 more, so room is never 0 and
    // getting less than room can stand for the file's end.
    const std::uint64_t room = reader.buffer.size() - kept;
    std::uint32_t got = 0;
    if (DosRead(reader.file, data + kept, static_cast<std::uint32_t>(room), got) != 0) {
        reader.error = kDosReadFault;
        return false;
    }
    if (got < room) reader.input_ended = true;
    reader.filled = kept + got;
    // The kept bytes were searched when they were read. size stops at the mark, while filled still
    // counts what follows it.
    if (const void* mark = std::memchr(data + kept, kEndOfFile, got); mark != nullptr) {
        reader.size = static_cast<std::uint64_t>(static_cast<const char*>(mark) - data);
        reader.input_ended = true;
        reader.met_mark = true;
    } else {
        reader.size = kept + got;
    }
    reader.next_cr = FindFrom(reader, 0, '\r');
    reader.next_lf = FindFrom(reader, 0, '\n');
    return true;
}

}  // namespace

void StartLineReader(DosFile&& file, std::uint64_t piece_bytes, LineReader& reader) {
    reader = LineReader{};
    reader.file = std::move(file);
    // Room for a whole kept line and its CR besides the piece.
    reader.buffer.Resize(std::max(piece_bytes, kSmallestPiece) + kKept + 1);
}

int OpenLineReader(std::string_view path, std::uint64_t piece_bytes, LineReader& reader) {
    DosFile file;
    if (const int error = DosOpen(path, FileMode::kRead, file); error != 0) return error;
    StartLineReader(std::move(file), piece_bytes, reader);
    return 0;
}

bool LineAtHand(LineReader& reader) {
    if (reader.next_cr < reader.start) reader.next_cr = FindFrom(reader, reader.start, '\r');
    if (reader.next_lf < reader.start) reader.next_lf = FindFrom(reader, reader.start, '\n');
    const std::uint64_t at = std::min(reader.next_cr, reader.next_lf);
    // Once the input has ended NextLine does not refill, so nothing in the buffer moves, even if
    // no line is left.
    if (reader.input_ended) return true;
    return at + 1 < reader.size || (at + 1 == reader.size && reader.buffer.data()[at] == '\n');
}

bool NextLine(LineReader& reader, ReadLine& line) {
    for (;;) {
        // A cached place is looked up again only once start has passed it: in a file with LF alone
        // next_cr stays at size, and the piece is not scanned for a CR at every line.
        if (reader.next_cr < reader.start) reader.next_cr = FindFrom(reader, reader.start, '\r');
        if (reader.next_lf < reader.start) reader.next_lf = FindFrom(reader, reader.start, '\n');
        const std::uint64_t at = std::min(reader.next_cr, reader.next_lf);
        const char* data = reader.buffer.data();
        // A CR at the end of the piece may have its LF in the next one.
        const bool cr_waits = at == reader.size - 1 && data[at] == '\r' && !reader.input_ended;
        if (at < reader.size && !cr_waits) {
            std::uint64_t next = at + 1;
            line.end = LineEnd::kLf;
            if (data[at] == '\r') {
                line.end = LineEnd::kCr;
                if (next < reader.size && data[next] == '\n') {
                    line.end = LineEnd::kCrLf;
                    ++next;
                }
            }
            const std::uint64_t length = at - reader.start;
            line.text = std::string_view(data + reader.start, std::min(length, kKept));
            line.longer = reader.carried_longer || length > kKept;
            line.empty_in_file = length == 0 && !reader.carried_longer;
            reader.carried_longer = false;
            reader.start = next;
            return true;
        }
        if (reader.input_ended) {
            // Text that stops right after a line end gives no extra empty line.
            if (reader.start >= reader.size) return false;
            // The last line, without a line end.
            const std::uint64_t length = reader.size - reader.start;
            line.text = std::string_view(data + reader.start, std::min(length, kKept));
            line.longer = reader.carried_longer || length > kKept;
            line.empty_in_file = false;
            line.end = LineEnd::kNone;
            reader.carried_longer = false;
            reader.start = reader.size;
            return true;
        }
        // The error stays set, so later calls do not read again; the unfinished line is not handed
        // out.
        if (reader.error != 0 || !Refill(reader)) return false;
    }
}

bool GoesOnAfterMark(LineReader& reader) {
    if (!reader.met_mark) return false;
    // The bytes after the mark in the last piece, then the rest of the file.
    char* data = reader.buffer.data();
    // Starts behind the mark itself, which stands at size.
    std::uint64_t from = reader.size + 1;
    std::uint64_t filled = reader.filled;
    for (;;) {
        for (std::uint64_t at = from; at < filled; ++at)
            if (data[at] != kEndOfFile) return true;
        std::uint32_t got = 0;
        if (DosRead(reader.file, data, static_cast<std::uint32_t>(reader.buffer.size()), got) != 0 || got == 0) {
            return false;
        }
        from = 0;
        filled = got;
    }
}

int ReadLineFacts(std::string_view path, std::uint64_t piece_bytes, FileLineFacts& facts) {
    LineReader reader;
    if (const int error = OpenLineReader(path, piece_bytes, reader); error != 0) return error;
    std::int64_t counts[4] = {};
    std::int64_t number = 0;
    ReadLine line;
    facts = FileLineFacts{};
    while (NextLine(reader, line)) {
        ++number;
        // A last line without an end counts under kNone, which the choice of form ignores: three
        // LF lines and an unended one still give kLf.
        ++counts[static_cast<int>(line.end)];
        if (line.longer && facts.first_long_line == 0) facts.first_long_line = number;
    }
    if (reader.error != 0) return reader.error;
    const std::int64_t cr_lf = counts[static_cast<int>(LineEnd::kCrLf)];
    const std::int64_t cr = counts[static_cast<int>(LineEnd::kCr)];
    const std::int64_t lf = counts[static_cast<int>(LineEnd::kLf)];
    if (cr > 0 && cr_lf == 0 && lf == 0) facts.form = LineEnds::kCr;
    if (lf > 0 && cr_lf == 0 && cr == 0) facts.form = LineEnds::kLf;
    facts.goes_on_after_mark = GoesOnAfterMark(reader);
    return 0;
}
