// The DOS file services, carried out on the host.
//
// Paths may use "\" or "/" between directories. Every component is resolved as DOS names
// are: the exact name first, otherwise a case-insensitive match in that directory. A file
// that is created takes the name of an existing case-insensitive match, else the name as
// given. Results are DOS error numbers: 0 for success, 2 a missing file, 3 a missing path,
// 4 too many open files, 5 denied access, 17 not same device, 18 no more files, 25 a failed
// seek; 100 a failed read, 101 a failed write (disk full included), 103 a file not open,
// 104 a file not open for reading, 105 a file not open for writing. A file to be read that
// is no regular file (a device, a FIFO, a socket) is refused with 5. The host adds 240: a
// line longer than kLongestLongLine where lines must be kept whole.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/text.h"

enum DosError : int {
    kDosOk = 0,
    kDosFileNotFound = 2,
    kDosPathNotFound = 3,
    kDosTooManyOpenFiles = 4,
    kDosAccessDenied = 5,
    kDosNotSameDevice = 17,
    kDosNoMoreFiles = 18,
    kDosSeekError = 25,
    kDosReadFault = 100,
    kDosWriteFault = 101,
    kDosFileNotOpen = 103,
    kDosNotOpenForReading = 104,
    kDosNotOpenForWriting = 105,
    kDosLineTooLong = 240,
};

// DOS file attributes, as find first and get attributes report them.
enum DosAttribute : std::uint8_t {
    kAttrReadOnly = 0x01,
    kAttrHidden = 0x02,
    kAttrSystem = 0x04,
    kAttrVolume = 0x08,
    kAttrDirectory = 0x10,
    kAttrArchive = 0x20,
};

// The host path for a DOS path: separators turned into "/", each existing component matched
// case-insensitively (exact name first). Components that do not exist are kept as given.
std::string ResolvePath(std::string_view dos_path);

// ---- Whole-file services ----------------------------------------------------------------

int DosRename(std::string_view from, std::string_view to);  // never replaces; 17 across devices
int DosErase(std::string_view path);                        // files only
int DosGetAttributes(std::string_view path, std::uint8_t& attributes);
int DosMakeDir(std::string_view path);
int DosRemoveDir(std::string_view path);  // fails while the directory holds entries

// ---- Find first / find next ----------------------------------------------------------------

// The matches of one search, kept by the host layer between find-first and its end.
struct SearchState;
struct SearchStateRelease {
    void operator()(SearchState* state) const;
};

// One directory's matches, fixed at find-first time, in sorted order (without regard to case).
// Names longer than a DOS name are kept whole. The record owns its search, so it moves but
// is not copied, and a search left before its end is released with the record.
struct SearchRec {
    Text name;
    std::uint8_t attributes = 0;
    std::uint32_t size = 0;
    std::uint32_t packed_time = 0;
    // Host state of the search; callers do not touch it.
    std::uint32_t next_index = 0;
    std::unique_ptr<SearchState, SearchStateRelease> state;
};

// The pattern's directory part is searched; its name part matches with DOS wildcards (name and
// extension matched separately, case-insensitive). With the mask: ordinary and read-only files
// always; hidden files (a name starting with ".") only with 02h; directories only with 10h;
// system files and volume labels never. Returns 0 and the first match, or 18 / 2 / 3.
// The DOS wildcard test of one name: name and extension (split at the last ".") matched
// separately, "?" any character or none at the end of the part, "*" the rest of the part.
bool DosWildcardMatch(std::string_view pattern, std::string_view name);
int FindFirst(std::string_view pattern, std::uint8_t mask, SearchRec& rec);
int FindNext(SearchRec& rec);   // 0 and the next match, or 18 at the end (state released)
void FindClose(SearchRec& rec); // releases the state of a search left before its end

// ---- Files of bytes (untyped files) --------------------------------------------------------

enum class FileMode { kRead, kWrite, kReadWrite };

// Owns its handle: a file still open when its record goes is closed then (what it wrote is
// on the host already). One record per handle: it moves, it is never copied.
struct DosFile {
    int handle = -1;

    DosFile() = default;
    DosFile(const DosFile&) = delete;
    DosFile& operator=(const DosFile&) = delete;
    DosFile(DosFile&& other) noexcept : handle(other.handle) { other.handle = -1; }
    DosFile& operator=(DosFile&& other) noexcept;
    ~DosFile();
};

int DosOpen(std::string_view path, FileMode mode, DosFile& file);  // existing file
int DosCreate(std::string_view path, DosFile& file);               // created or truncated
int DosRead(DosFile& file, void* buffer, std::uint32_t count, std::uint32_t& done);
int DosWrite(DosFile& file, const void* buffer, std::uint32_t count);  // short write = 101
int DosSeek(DosFile& file, std::int64_t position);
int DosSize(DosFile& file, std::int64_t& size);
int DosTruncate(DosFile& file);  // cuts the file at the current position
int DosSync(DosFile& file);      // makes the written bytes durable
int DosClose(DosFile& file);
int DosSyncDirectoryOf(std::string_view path);  // makes a rename or create in it durable

// ---- Text files -----------------------------------------------------------------------------
//
// Reading: a line ends at CR LF, at a CR and at an LF on its own, so files of DOS, of old
// Macs and of Linux all read line by line (a CR LF or CR file reads as DOS reads it). 1Ah
// ends the file wherever it stands. The last line needs no line end. A line is read to its
// limit and the rest of it is skipped without being held.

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
