// Files made beside another: a temporary, a work file, a NEW file, an output, a backup copy.
// Each is created exclusively under a name no one can guess, keeps the descriptor of that
// create until it takes its target's name in one rename, and is never opened again by name,
// so that nothing another user plants in a shared directory (a link, a file of the same name)
// is ever written through. Until then the old target stays whole.
//
// Calling sequence
//
//   FileBeside file;
//   if (CreateFileBeside(target, file) != kDosOk) ...    nothing was made
//   write through file.file (DosWrite, DosWriteAt, ...), or through a descriptor of its own
//   from HandleOfFileBeside or a TextFile from TextCreateBeside (closed before the commit);
//   never DosClose(file.file) yourself: the commit closes it;
//   CommitFileBeside(file) ...                            file now has target's name
//
//   A file that is not committed is erased when its record goes (EraseFileBeside does it at
//   once), and at every end of the run before that: return from main, ProgramExit, the
//   run-time error stop, and the signals that end a program (SIGINT, SIGTERM, SIGHUP,
//   SIGQUIT). Records move; they are never copied.
//
// Error handling
//
//   Every call returns 0 or the DOS error number. A create that fails leaves nothing behind;
//   one that fails because of target fails as creating target itself would (5 for a
//   read-only target refused, 3 for a missing directory), with 241 for a target that is a
//   symbolic link the link rule does not follow (link_rule.h) and 242 where the new file
//   cannot get the old one's owner and group. A commit that fails erases the file and leaves
//   target as it was.
//
// The first time a run makes such a file in a directory, it removes the files of this form
// that ended runs left there (their process is gone): what a kill or a power cut left.
#pragma once

#include <string>
#include <string_view>

#include "platform/files/text_file.h"
#include "platform/files/untyped_file.h"

// Whether a read-only target may be replaced. A file that the rules write anew (a tagline
// file) is refused, as creating it would be; one that they replace by renaming another file
// over it (the settings file, the message) is not, and the new file is writable.
enum class ReadOnlyTarget { kRefused, kReplaced };

struct FileBeside {
    DosFile file;           // the descriptor of the exclusive create
    std::string host_path;  // its own name, ".quilo-" PID "-" 16 hex digits ".tmp"
    std::string target;     // the host path it takes at the commit
    int pending = -1;       // its entry in the run's table of files to erase at the end

    FileBeside() = default;
    FileBeside(const FileBeside&) = delete;
    FileBeside& operator=(const FileBeside&) = delete;
    FileBeside(FileBeside&& other) noexcept;
    FileBeside& operator=(FileBeside&& other) noexcept;
    ~FileBeside();
};

// Creates the file in the directory of target (through a symbolic link that may be followed,
// of the file it names), with target's permissions, owner and group when target exists, else
// with the umask's permissions.
int CreateFileBeside(std::string_view target, FileBeside& file,
                     ReadOnlyTarget read_only = ReadOnlyTarget::kRefused);

// A descriptor of its own on the file, for a writer that closes what it wrote through: its
// close leaves the file open for the commit.
int HandleOfFileBeside(FileBeside& file, DosFile& handle);
// A TextFile on such a descriptor, writing from the file's current position on.
int TextCreateBeside(FileBeside& file, TextFile& text, std::size_t buffer_size = 8192);

// Moves the written file over its target in one rename (replacing it, or creating it as
// named) and makes the change durable. Without durable, the new contents are not waited for
// on the disk first: for a file that can be made again from files that stay as they are.
int CommitFileBeside(FileBeside& file, bool durable = true);

// Erases a file that is not committed; nothing for one that is, or for an empty record.
void EraseFileBeside(FileBeside& file);
