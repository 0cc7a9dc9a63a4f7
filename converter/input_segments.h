// An input file read in large segments of whole lines, so that the lines of a segment can
// be converted at once, each on its own, while the next segment is read.
//
// A line ends at CR LF, at a CR and at an LF on its own; 1Ah ends the file, and the last
// line needs no line end. A line longer than a segment is held only as far as a line is
// ever used: its first 256 bytes (enough to tell that it is longer than 255), the rest is
// skipped as it is read.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/files/untyped_file.h"

struct InputSegments {
    // Large enough that the lines of one segment keep every core busy, small enough that an
    // input of any size is never held whole and that reading overlaps converting.
    std::size_t segment_bytes = std::size_t{8} << 20;
    DosFile file;
    std::string carried;    // the start of a line whose end is not read yet
    bool at_end = false;    // the end of the file or its 1Ah has been read
    bool skipping = false;  // the carried line is cut: its bytes up to its end are dropped
    // Reading stopped at a 1Ah that bytes other than 1Ah follow: the file holds more than
    // is converted.
    bool more_after_mark = false;
};

// Opens the file by name in the current directory; 0 or the DOS error.
int OpenSegments(std::string_view name, InputSegments& input);

// Puts the next whole lines into lines (its old contents dropped, its room reused), each
// with its line end (only the file's last line may lack one); empty once the file is read
// to its end. Returns 0 or the DOS error of the read.
int NextSegment(InputSegments& input, std::string& lines);

// From the start of the file again.
int RewindSegments(InputSegments& input);

int CloseSegments(InputSegments& input);
