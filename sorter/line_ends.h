// The line ends of a tagline file: a line ends at CR LF, at a CR alone or at an LF alone, and
// 1Ah ends the file. A file that is rewritten keeps the form its lines end with; a file of
// mixed forms, or of no line end at all, counts as CR LF.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

enum class LineEnd { kCrLf, kCr, kLf };

// The bytes that end a line written in that form.
std::string_view LineEndBytes(LineEnd form);

// A file's bytes fed in order, piece by piece.
struct LineEndScan {
    std::int64_t cr_lf = 0;
    std::int64_t cr = 0;
    std::int64_t lf = 0;
    std::int64_t line = 1;              // the number of the line being read
    std::size_t length = 0;             // its characters so far
    std::int64_t first_long_line = 0;   // the first line of more than 255 characters; 0 none
    bool after_cr = false;
    bool at_mark = false;               // a 1Ah was read: the file ends there
    bool goes_on_after_mark = false;    // a byte other than 1Ah follows the mark
};

void ScanLineEnds(LineEndScan& scan, std::string_view bytes);
// The form of the lines seen so far.
LineEnd LineEndForm(const LineEndScan& scan);
// The form of the lines of the file at path (CR LF when it cannot be read).
LineEnd FileLineEnd(std::string_view path);
