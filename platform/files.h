// The DOS file services, carried out on the host.
//
// Paths may use "\" or "/" between directories. Every component is resolved as DOS names
// are: the exact name first, otherwise a case-insensitive match in that directory. A file
// that is created takes the name of an existing case-insensitive match, else the name as
// given. Results are DOS error numbers: 0 for success, 2 a missing file, 3 a missing path,
// 4 too many open files, 5 denied access, 17 not same device, 18 no more files, 25 a failed
// seek; 100 a failed read, 101 a failed write (disk full included), 103 a file not open,
// 104 a file not open for reading, 105 a file not open for writing.
#pragma once

#include <cstdint>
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

// One directory's matches, fixed at find-first time, in sorted order (without regard to case).
// Names longer than a DOS name are kept whole. The record owns its search: do not copy it
// while a search runs.
struct SearchRec {
    Text name;
    std::uint8_t attributes = 0;
    std::uint32_t size = 0;
    std::uint32_t packed_time = 0;
    // Host state of the search; callers do not touch it.
    std::uint32_t next_index = 0;
    void* state = nullptr;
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

struct DosFile {
    int handle = -1;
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

// How a line ends when it is read.
enum class LineRule {
    // Tagline files: a line ends at CR, and an LF right after that CR belongs to the line end;
    // an LF elsewhere is text. 1Ah ends the file. The first 255 characters are kept, the rest
    // of the line is skipped.
    kTagline,
    // INI files: a line ends at LF; a CR anywhere is dropped. 1Ah ends the file.
    kIni,
};

struct TextFile {
    DosFile file;
    bool writing = false;
    int error = 0;           // the first pending error (DOS number), 0 for none
    std::string buffer;      // host buffer, sized by the caller's buffer size
    std::size_t position = 0;
    std::size_t filled = 0;
    bool end_of_data = false;
};

int TextOpenRead(std::string_view path, TextFile& file, std::size_t buffer_size = 8192);
int TextCreate(std::string_view path, TextFile& file, std::size_t buffer_size = 8192);
int TextAppend(std::string_view path, TextFile& file, std::size_t buffer_size = 8192);
// True when no character follows or the next character is 1Ah.
bool TextEof(TextFile& file);
// Reads one line by the rule; returns 0 or the read error (100). At the end: an empty line.
int TextReadLine(TextFile& file, Text& line, LineRule rule);
// The same line rule without the 255 cut, for files whose long lines must survive.
int TextReadLongLine(TextFile& file, std::string& line, LineRule rule);
// Writes are buffered; the first failure stays pending in file.error and is returned.
int TextWrite(TextFile& file, std::string_view text);
int TextWriteLine(TextFile& file, std::string_view text);  // text + CR LF
int TextClose(TextFile& file);  // flushes; returns the pending or the closing error
