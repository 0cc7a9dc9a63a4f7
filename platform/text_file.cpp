// Text files: buffered line reading by the two line rules, buffered writing with the first
// error kept pending.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/dos_error.h"
#include "platform/file_gate.h"
#include "platform/files.h"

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
}

// Makes sure a byte waits at file.position; false at the end of the data or on a read error.
bool Fill(TextFile& file) {
    if (file.position < file.filled) return true;
    if (file.end_of_data) return false;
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

int ReadingState(const TextFile& file) {
    if (file.file.handle < 0) return kDosFileNotOpen;
    if (file.writing) return kDosNotOpenForReading;
    return file.error;
}

// One line by the rule, handed to append in pieces. Stops before a 1Ah, which is left
// unread: the file ends there, so every later read sees the end too.
template <typename Append>
int ReadLineBy(TextFile& file, LineRule rule, Append&& append) {
    int state = ReadingState(file);
    if (state != 0) return state;
    while (Fill(file)) {
        const char* begin = file.buffer.data() + file.position;
        const char* end = file.buffer.data() + file.filled;
        const char* stop = begin;
        if (rule == LineRule::kTagline) {
            while (stop < end && *stop != '\r' && *stop != kEndOfFile) ++stop;
        } else {
            while (stop < end && *stop != '\n' && *stop != '\r' && *stop != kEndOfFile) ++stop;
        }
        append(begin, static_cast<std::size_t>(stop - begin));
        file.position += static_cast<std::size_t>(stop - begin);
        if (stop == end) continue;
        char found = *stop;
        if (found == kEndOfFile) break;
        ++file.position;
        if (rule == LineRule::kTagline) {
            // An LF belongs to the line end only right after the CR.
            if (Fill(file) && file.buffer[file.position] == '\n') ++file.position;
            break;
        }
        if (found == '\n') break;
        // A CR in an INI line is dropped wherever it stands.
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

    // Writing continues at the end, or over the first 1Ah among the last bytes: the bytes
    // from there on lie behind the file's end mark, so the file is cut at the mark.
    std::int64_t size = 0;
    result = DosSize(file.file, size);
    std::int64_t start = std::max<std::int64_t>(0, size - kAppendScanBytes);
    char tail[kAppendScanBytes];
    std::uint32_t got = 0;
    if (result == kDosOk) result = DosSeek(file.file, start);
    if (result == kDosOk) result = DosRead(file.file, tail, static_cast<std::uint32_t>(size - start), got);
    if (result == kDosOk) {
        const void* mark = std::memchr(tail, kEndOfFile, got);
        std::int64_t write_at = mark ? start + (static_cast<const char*>(mark) - tail) : size;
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

int TextAppend(std::string_view path, TextFile& file, std::size_t buffer_size) {
    return OpenForWriting(path, file, buffer_size, true);
}

bool TextEof(TextFile& file) {
    if (ReadingState(file) != 0) return true;
    if (!Fill(file)) return true;
    return file.buffer[file.position] == kEndOfFile;
}

int TextReadLine(TextFile& file, Text& line, LineRule rule) {
    line.Clear();
    // What does not fit is read and skipped: the next line starts after this one's end.
    return ReadLineBy(file, rule, [&line](const char* data, std::size_t count) {
        line += std::string_view(data, count);
    });
}

int TextReadLongLine(TextFile& file, std::string& line, LineRule rule) {
    line.clear();
    return ReadLineBy(file, rule, [&line](const char* data, std::size_t count) { line.append(data, count); });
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
    return TextWrite(file, "\r\n");
}

int TextClose(TextFile& file) {
    if (file.file.handle < 0) return kDosFileNotOpen;
    if (file.writing) Flush(file);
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
