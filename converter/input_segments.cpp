#include "converter/input_segments.h"

#include <cstring>

#include "platform/text/text.h"

namespace {

// What is held of a line that is longer than a segment: one byte more than a line keeps.
constexpr std::size_t kHeldOfLongLine = Text::kMax + 1;
constexpr char kEndOfFile = 0x1A;

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

// The position after the last line end in bytes[0, end), or 0 when they hold none.
std::size_t AfterLastLineEnd(const std::string& bytes, std::size_t end) {
    for (std::size_t i = end; i > 0; --i)
        if (IsLineEnd(bytes[i - 1])) return i;
    return 0;
}

bool AllMarks(const char* bytes, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        if (bytes[i] != kEndOfFile) return false;
    return true;
}

// Whether bytes other than 1Ah follow the mark: the rest of the block after it, then what
// the file holds beyond the block. Marks alone are padding, as DOS editors left them.
int LookBehindMark(InputSegments& input, const char* rest, std::size_t count, bool block_full) {
    input.more_after_mark = !AllMarks(rest, count);
    std::string beyond(block_full ? 64 * 1024 : 0, '\0');
    while (!input.more_after_mark && block_full) {
        std::uint32_t got = 0;
        if (int result = DosRead(input.file, beyond.data(), static_cast<std::uint32_t>(beyond.size()), got);
            result != kDosOk)
            return result;
        if (got == 0) break;
        input.more_after_mark = !AllMarks(beyond.data(), got);
    }
    return kDosOk;
}

// Reads a block behind what bytes hold, cut at a 1Ah.
int ReadBlock(InputSegments& input, std::string& bytes) {
    std::size_t held = bytes.size();
    bytes.resize(held + input.segment_bytes);
    std::uint32_t got = 0;
    int result = DosRead(input.file, bytes.data() + held, static_cast<std::uint32_t>(input.segment_bytes), got);
    if (result != kDosOk) got = 0;
    bytes.resize(held + got);
    if (got == 0) input.at_end = true;
    if (const void* mark = std::memchr(bytes.data() + held, kEndOfFile, got)) {
        const std::size_t at = static_cast<std::size_t>(static_cast<const char*>(mark) - bytes.data());
        if (result == kDosOk)
            result = LookBehindMark(input, bytes.data() + at + 1, bytes.size() - at - 1, got == input.segment_bytes);
        bytes.resize(at);
        input.at_end = true;
    }
    if (input.skipping) {
        // The bytes of the cut line up to its end are dropped as they come.
        std::size_t end = held;
        while (end < bytes.size() && !IsLineEnd(bytes[end])) ++end;
        if (end < bytes.size()) input.skipping = false;
        bytes.erase(held, end - held);
    }
    return result;
}

void ForgetRead(InputSegments& input) {
    input.carried.clear();
    input.at_end = false;
    input.skipping = false;
    input.more_after_mark = false;
}

}  // namespace

int OpenSegments(std::string_view name, InputSegments& input) {
    ForgetRead(input);
    return DosOpen(name, FileMode::kRead, input.file);
}

int NextSegment(InputSegments& input, std::string& lines) {
    lines.assign(input.carried);
    input.carried.clear();
    std::size_t whole = 0;
    while (true) {
        if (input.at_end) {
            whole = lines.size();
            break;
        }
        if (int result = ReadBlock(input, lines); result != kDosOk) return result;
        if (input.at_end) continue;
        // A CR at the end may be the first half of a CR LF: its line is complete only when
        // the next byte is known.
        std::size_t end = lines.size();
        if (end > 0 && lines[end - 1] == '\r') --end;
        whole = AfterLastLineEnd(lines, end);
        if (whole > 0) break;
        // One line fills what is held: keep its start and drop the rest up to its end.
        if (end > kHeldOfLongLine) {
            bool ends_in_cr = end < lines.size();
            lines.resize(kHeldOfLongLine);
            if (ends_in_cr) {
                lines += '\r';
            } else {
                input.skipping = true;
            }
        }
    }
    input.carried.assign(lines, whole);
    lines.resize(whole);
    return kDosOk;
}

int RewindSegments(InputSegments& input) {
    ForgetRead(input);
    return DosSeek(input.file, 0);
}

int CloseSegments(InputSegments& input) {
    input.carried.clear();
    return DosClose(input.file);
}
