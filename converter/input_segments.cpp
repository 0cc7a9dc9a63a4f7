#include "converter/input_segments.h"

#include <cstring>

#include "platform/text.h"

namespace {

// What is held of a line that is longer than a segment: one byte more than a line keeps.
constexpr std::size_t kHeldOfLongLine = Text::kMax + 1;
constexpr char kEndOfFile = 0x1A;

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

// The position after the last line end in buffer[0, end), or 0 when it holds none.
std::size_t AfterLastLineEnd(const std::string& buffer, std::size_t end) {
    for (std::size_t i = end; i > 0; --i)
        if (IsLineEnd(buffer[i - 1])) return i;
    return 0;
}

// Reads a block behind what is held, cut at a 1Ah.
int ReadBlock(InputSegments& input) {
    std::size_t held = input.buffer.size();
    input.buffer.resize(held + input.segment_bytes);
    std::uint32_t got = 0;
    int result = DosRead(input.file, input.buffer.data() + held, static_cast<std::uint32_t>(input.segment_bytes), got);
    if (result != kDosOk) got = 0;
    input.buffer.resize(held + got);
    if (got == 0) input.at_end = true;
    if (const void* mark = std::memchr(input.buffer.data() + held, kEndOfFile, got)) {
        input.buffer.resize(static_cast<std::size_t>(static_cast<const char*>(mark) - input.buffer.data()));
        input.at_end = true;
    }
    if (input.skipping) {
        // The bytes of the cut line up to its end are dropped as they come.
        std::size_t end = held;
        while (end < input.buffer.size() && !IsLineEnd(input.buffer[end])) ++end;
        if (end < input.buffer.size()) input.skipping = false;
        input.buffer.erase(held, end - held);
    }
    return result;
}

void ForgetRead(InputSegments& input) {
    input.buffer.clear();
    input.handed_out = 0;
    input.at_end = false;
    input.skipping = false;
}

}  // namespace

int OpenSegments(std::string_view name, InputSegments& input) {
    ForgetRead(input);
    return DosOpen(name, FileMode::kRead, input.file);
}

int NextSegment(InputSegments& input, std::string_view& lines) {
    input.buffer.erase(0, input.handed_out);
    input.handed_out = 0;
    while (true) {
        if (input.at_end) {
            input.handed_out = input.buffer.size();
            break;
        }
        if (int result = ReadBlock(input); result != kDosOk) return result;
        if (input.at_end) continue;
        // A CR at the end may be the first half of a CR LF: its line is complete only when
        // the next byte is known.
        std::size_t end = input.buffer.size();
        if (end > 0 && input.buffer[end - 1] == '\r') --end;
        input.handed_out = AfterLastLineEnd(input.buffer, end);
        if (input.handed_out > 0) break;
        // One line fills what is held: keep its start and drop the rest up to its end.
        if (end > kHeldOfLongLine) {
            bool ends_in_cr = end < input.buffer.size();
            input.buffer.resize(kHeldOfLongLine);
            if (ends_in_cr) {
                input.buffer += '\r';
            } else {
                input.skipping = true;
            }
        }
    }
    lines = std::string_view(input.buffer.data(), input.handed_out);
    return kDosOk;
}

int RewindSegments(InputSegments& input) {
    ForgetRead(input);
    return DosSeek(input.file, 0);
}

int CloseSegments(InputSegments& input) {
    input.buffer.clear();
    input.buffer.shrink_to_fit();
    return DosClose(input.file);
}
