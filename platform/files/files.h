// The DOS file services, carried out on the host: error numbers, attributes, path resolution
// and the services on whole files. Searches, files of bytes and text files have headers of
// their own (find.h, untyped_file.h, text_file.h).
//
// Paths may use "\" or "/" between directories. Every component is resolved as DOS names
// are: the exact name first, otherwise a case-insensitive match in that directory. A file
// that is created takes the name of an existing case-insensitive match, else the name as
// given. Results are DOS error numbers: 0 for success, 2 a missing file, 3 a missing path,
// 4 too many open files, 5 denied access, 17 not same device, 18 no more files, 25 a failed
// seek; 100 a failed read, 101 a failed write (disk full included), 103 a file not open,
// 104 a file not open for reading, 105 a file not open for writing. A file to be read that
// is no regular file (a device, a FIFO, a socket) is refused with 5. The host adds 240: a
// line longer than kLongestLongLine where lines must be kept whole; 241: a symbolic link that
// the link rule does not follow (link_rule.h); 242: a replaced file whose owner and group the
// new one cannot keep; 243: a lock file that is a link or another user's; 244: a lock that
// another run held for longer than the wait allows.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/files/dos_error_numbers.h"
#include "platform/text/text.h"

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

// Whole-file services.

int DosRename(std::string_view from, std::string_view to);  // never replaces; 17 across devices
int DosErase(std::string_view path);                        // files only
int DosGetAttributes(std::string_view path, std::uint8_t& attributes);
int DosMakeDir(std::string_view path);
int DosRemoveDir(std::string_view path);  // fails while the directory holds entries
int DosSyncDirectoryOf(std::string_view path);  // makes a rename or create in it durable
