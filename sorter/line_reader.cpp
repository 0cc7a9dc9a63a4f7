/*
 * Hands out a file's lines from a buffer that is refilled only once its bytes are used up. Opening
 * resets the state, Fill brings in each block and marks its first 1Ah, and the line functions move
 * position on from there. A failed read is remembered and ends the data, so every later line read
 * returns it until the reader is opened again.
 */
#include "sorter/line_reader.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

constexpr char kEndOfFile = 0x1A;
constexpr std::size_t kLineLength = 255;

// Makes sure a byte waits at position; false at the end of the data or after a failed read.
bool Fill(LineReader& reader) {
    if (reader.position < reader.filled) return true;
    if (reader.end_of_data) return false;
    reader.position = 0;
    reader.filled = 0;
    std::uint32_t got = 0;
    if (DosRead(reader.file, reader.buffer.data(), static_cast<std::uint32_t>(reader.buffer.size()),
                got) != 0) {
        if (reader.error == 0) reader.error = kDosReadFault;
        reader.end_of_data = true;
        return false;
    }
    if (got == 0) {
        reader.end_of_data = true;
        return false;
    }
    reader.filled = got;
    const char* data = reader.buffer.data();
    const char* mark = static_cast<const char*>(std::memchr(data, kEndOfFile, got));
    // Without a 1Ah the mark equals filled, so the line scan needs one bound for both cases.
    reader.end_mark = mark != nullptr ? static_cast<std::size_t>(mark - data) : got;
    return true;
}

}  // namespace

int OpenLineReader(std::string_view path, LineReader& reader, std::size_t buffer_size) {
    reader.buffer.resize(buffer_size);
    reader.position = 0;
    reader.filled = 0;
    reader.end_of_data = false;
    reader.error = 0;
    reader.cut_lines = 0;
    return DosOpen(path, FileMode::kRead, reader.file);
}

bool LineReaderAtEnd(LineReader& reader) {
    if (!Fill(reader)) return true;
    return reader.buffer[reader.position] == kEndOfFile;
}

int ReadTaglineLine(LineReader& reader, char* line, std::size_t& length) {
    length = 0;
    bool cut = false;
    while (Fill(reader)) {
        // The 1Ah stays unread: the file ends there, so every later read sees the end too.
        if (reader.position == reader.end_mark) break;
        const char* begin = reader.buffer.data() + reader.position;
        const char* end = reader.buffer.data() + reader.end_mark;
        const char* stop = begin;
        while (stop != end && *stop != '\r' && *stop != '\n') ++stop;
        const std::size_t part = static_cast<std::size_t>(stop - begin);
        // With 250 characters held and 10 found, 5 are kept and the line counts as cut.
        const std::size_t kept = std::min(part, kLineLength - length);
        cut = cut || kept < part;
        std::memcpy(line + length, begin, kept);
        length += kept;
        reader.position += part;
        // No line end yet: the next round refills the buffer or stops at the 1Ah.
        if (stop == end) continue;
        ++reader.position;
        // A CR can be the buffer's last byte, its LF opening the next block; stop is read first
        // because Fill may overwrite that byte.
        if (*stop == '\r' && Fill(reader) && reader.buffer[reader.position] == '\n') {
            ++reader.position;
        }
        break;
    }
    if (cut) ++reader.cut_lines;
    return reader.error;
}

int ReadTaglineLine(LineReader& reader, Text& line) {
    std::size_t length = 0;
    const int result = ReadTaglineLine(reader, line.data(), length);
    line.length = static_cast<std::uint8_t>(length);
    return result;
}

void CloseLineReader(LineReader& reader) {
    DosClose(reader.file);
    reader.buffer.clear();
    reader.buffer.shrink_to_fit();
}
