// Text files on the host: buffered line reading and writing.
//
// Reading: a line ends at CR LF, at a CR and at an LF on its own, so files of DOS, of old
// Macs and of Linux all read line by line (a CR LF or CR file reads as DOS reads it). 1Ah
// ends the file wherever it stands. The last line needs no line end. A line is read to its
// limit and the rest of it is skipped without being held.

#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/files/untyped_file.h"
#include "platform/text/text.h"

// The line ends of a file: what the reader met, and what a writer puts after each line.
enum class LineEnds : std::uint8_t { kCrLf, kLf, kCr };

// A longer line is never held: the INI store and the copies that keep lines whole refuse it.
constexpr std::size_t kLongestLongLine = 64 * 1024;

// Its handle goes with the record, as a DosFile's does; what is still in the buffer then is
// not written: only TextClose writes it.
struct TextFile {
    DosFile file;
    bool writing = false;
    int error = 0;           // the first pending error (DOS number), 0 for none
    std::string buffer;      // host buffer, sized by the caller's buffer size
    std::size_t position = 0;
    std::size_t filled = 0;
    bool end_of_data = false;
    // Reading: the file offset of buffer[0], and the line-end forms met so far (a bit each).
    std::int64_t buffer_offset = 0;
    std::uint8_t ends_met = 0;
    // Reading: the last line read was longer than its limit (the rest was skipped).
    bool line_cut = false;
    // Reading stopped at a 1Ah at mark_offset, and bytes other than 1Ah follow it: the file
    // holds more than was read.
    bool more_after_mark = false;
    std::int64_t mark_offset = -1;
    // Writing: the line end of TextWriteLine.
    LineEnds write_ends = LineEnds::kCrLf;
    // Appending over an end mark that bytes other than 1Ah follow: those bytes, the mark
    // first, which the close puts back behind what was appended.
    std::string kept_after_mark;
};

int TextOpenRead(std::string_view path, TextFile& file, std::size_t buffer_size = 8192);
int TextCreate(std::string_view path, TextFile& file, std::size_t buffer_size = 8192);
// Writing into a file already open, from its current position on; the record takes the handle.
int TextWriteOn(DosFile&& open_file, TextFile& file, std::size_t buffer_size = 8192);
// Writing continues at the end, or at the first 1Ah among the file's last 128 bytes. When
// only 1Ah bytes follow that mark, the file is cut there; otherwise what follows it is kept
// and goes back, behind the appended text, when the file is closed.
int TextAppend(std::string_view path, TextFile& file, std::size_t buffer_size = 8192);
// True when no character follows or the next character is 1Ah.
bool TextEof(TextFile& file);
// Reads one line, its first 255 characters kept; returns 0 or the read error (100). At the
// end: an empty line.
int TextReadLine(TextFile& file, Text& line);
// The same with a larger limit, for files whose long lines must survive; line_cut tells a
// line longer than the limit, which is not held either.
int TextReadLongLine(TextFile& file, std::string& line, std::size_t limit = kLongestLongLine);
// The one form of line end that the lines read so far had; CR LF for none or for a mix.
LineEnds TextLineEnds(const TextFile& file);
// The bytes from the end mark on, as they stand in the file, after reading stopped there.
int TextReadAfterMark(TextFile& file, std::string& rest);
// The line ends of a whole file as TextLineEnds gives them, read to its end mark; and, when
// asked, whether bytes other than 1Ah follow that mark.
int FileLineEnds(std::string_view path, LineEnds& ends, bool* more_after_mark = nullptr);
std::string_view LineEndText(LineEnds ends);
// Writes are buffered; the first failure stays pending in file.error and is returned.
int TextWrite(TextFile& file, std::string_view text);
int TextWriteLine(TextFile& file, std::string_view text);  // text + the file's line end
// Flushes, after the bytes kept behind an append's end mark; returns the pending or the
// closing error.
int TextClose(TextFile& file);
