// Replacing a file whole: the new contents go to a fresh file beside the old one, which then
// takes the old one's place in one step, so the old file stays intact until the new one is
// complete.
#pragma once

#include <string>
#include <string_view>

// Whether a read-only target may be replaced. A file that the rules write anew (a tagline
// file) is refused, as creating it would be; one that they replace by renaming another file
// over it (the settings file, the message) is not, and the new file is writable.
enum class ReadOnlyTarget { kRefused, kReplaced };

// Creates an empty file with a new hidden name, ".quilo-" PID "-" N ".tmp", in the directory
// of target (through a symbolic link, of the file it names), with target's permissions when
// target exists. Fails like creating target itself would: 5 when target is read-only and
// refused, 3 when the directory is missing. Returns 0 and the new file's host path.
//
// The first time a run makes such a file in a directory, it removes the files so named
// whose process is gone: what killed runs left behind.
int CreateFileBeside(std::string_view target, std::string& temporary,
                     ReadOnlyTarget read_only = ReadOnlyTarget::kRefused);

// The host path that a replacement of target really replaces: the case-insensitive match of
// target, and through a symbolic link the file it names, so that the link survives.
std::string ReplacedHostPath(std::string_view target);

// Moves the written temporary file over target (replacing it, or creating it as named) and
// makes the change durable. On failure the temporary file is erased and target is untouched.
// Without durable, the new contents are not waited for on the disk first: for a file that can
// be made again from files that stay as they are.
int ReplaceFile(const std::string& temporary, std::string_view target, bool durable = true);
