#include "sorter/line_ends.h"

#include <vector>

#include "platform/files.h"

namespace {

constexpr char kEndOfFile = 0x1A;
constexpr std::size_t kLineLength = 255;

}  // namespace

std::string_view LineEndBytes(LineEnd form) {
    switch (form) {
        case LineEnd::kCr: return "\r";
        case LineEnd::kLf: return "\n";
        case LineEnd::kCrLf: break;
    }
    return "\r\n";
}

void ScanLineEnds(LineEndScan& scan, std::string_view bytes) {
    for (const char byte : bytes) {
        if (scan.at_mark) {
            // A run of 1Ah at the end is the padding of old files, not text.
            if (byte != kEndOfFile) {
                scan.goes_on_after_mark = true;
                return;
            }
            continue;
        }
        if (scan.after_cr) {
            scan.after_cr = false;
            if (byte == '\n') {
                ++scan.cr_lf;
                continue;
            }
            ++scan.cr;
        }
        if (byte == kEndOfFile) {
            scan.at_mark = true;
        } else if (byte == '\r' || byte == '\n') {
            if (byte == '\r') scan.after_cr = true;
            if (byte == '\n') ++scan.lf;
            ++scan.line;
            scan.length = 0;
        } else if (++scan.length > kLineLength && scan.first_long_line == 0) {
            scan.first_long_line = scan.line;
        }
    }
}

LineEnd LineEndForm(const LineEndScan& scan) {
    // A CR read last ends its line all the same.
    const std::int64_t cr = scan.cr + (scan.after_cr ? 1 : 0);
    if (cr > 0 && scan.cr_lf == 0 && scan.lf == 0) return LineEnd::kCr;
    if (scan.lf > 0 && scan.cr_lf == 0 && cr == 0) return LineEnd::kLf;
    return LineEnd::kCrLf;
}

LineEnd FileLineEnd(std::string_view path) {
    DosFile file;
    if (DosOpen(path, FileMode::kRead, file) != 0) return LineEnd::kCrLf;
    LineEndScan scan;
    std::vector<char> buffer(1 << 16);
    while (!scan.at_mark) {
        std::uint32_t got = 0;
        if (DosRead(file, buffer.data(), static_cast<std::uint32_t>(buffer.size()), got) != 0 ||
            got == 0) {
            break;
        }
        ScanLineEnds(scan, std::string_view(buffer.data(), got));
    }
    DosClose(file);
    return LineEndForm(scan);
}
