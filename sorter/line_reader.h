// A tagline file read in pieces of a bounded size, line after line, by the rules of the whole
// file read at once (tagline_file.h): a line ends at CR LF, at a CR alone or at an LF alone,
// and the first 1Ah ends the file. Of a line longer than 255 characters only the first 255
// are kept; the rest is passed over without being held.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/files/text_file.h"
#include "platform/files/untyped_file.h"
#include "sorter/large_array.h"

enum class LineEnd : std::uint8_t { kNone, kCrLf, kCr, kLf };

struct ReadLine {
    std::string_view text;      // at most 255 bytes, valid until the next read
    bool longer = false;        // the line held more than 255 characters
    bool empty_in_file = false;  // no byte at all stood before its end
    LineEnd end = LineEnd::kNone;
};

struct LineReader {
    DosFile file;
    ByteBuffer buffer;
    std::uint64_t start = 0;  // where the next line starts in the buffer
    std::uint64_t size = 0;   // the bytes of the buffer that hold the file's text
    std::uint64_t filled = 0;  // the bytes read into the buffer, those after a 1Ah included
    std::uint64_t next_cr = 0;  // the first CR from start on (size: none), and likewise LF
    std::uint64_t next_lf = 0;
    bool input_ended = false;  // nothing more to read: the file's end or its first 1Ah
    bool met_mark = false;     // the first 1Ah was met
    bool carried_longer = false;  // the line at start lost bytes that did not fit
    int error = 0;             // a failed read (kDosReadFault)
};

// Opens path for reading in pieces of piece_bytes (at least 4 KiB); 0 or the DOS error.
int OpenLineReader(std::string_view path, std::uint64_t piece_bytes, LineReader& reader);
// Takes a file already open, such as one of the work directory.
void StartLineReader(DosFile&& file, std::uint64_t piece_bytes, LineReader& reader);
// The next line; false at the end of the file or after a failed read (reader.error).
bool NextLine(LineReader& reader, ReadLine& line);
// Whether the next line is in the piece at hand, so that reading it leaves the bytes of the
// line read before where they are (a read that needs the next piece may overwrite them).
bool LineAtHand(LineReader& reader);
// After the end: whether a byte other than 1Ah follows the first 1Ah. Reads what is left.
bool GoesOnAfterMark(LineReader& reader);

// The form of line ends of a whole file, as the whole file read at once gives it (CR LF when
// they are mixed or there is none), and its lines longer than 255 characters.
struct FileLineFacts {
    LineEnds form = LineEnds::kCrLf;
    std::int64_t first_long_line = 0;  // the number of the first from 1; 0 for none
    bool goes_on_after_mark = false;
};
// 0, the DOS error of the opening, or kDosReadFault.
int ReadLineFacts(std::string_view path, std::uint64_t piece_bytes, FileLineFacts& facts);
