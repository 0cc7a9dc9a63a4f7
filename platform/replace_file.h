// Replacing a file whole: the new contents go to a fresh file beside the old one, which then
// takes the old one's place in one step, so the old file stays intact until the new one is
// complete.
#pragma once

#include <string>
#include <string_view>

// Creates an empty file with a new hidden name in the directory of target, with target's
// permissions when target exists. Fails like creating target itself would: 5 when target is
// read-only, 3 when the directory is missing. Returns 0 and the new file's host path.
int CreateFileBeside(std::string_view target, std::string& temporary);

// Moves the written temporary file over target (replacing it, or creating it as named) and
// makes the change durable. On failure the temporary file is erased and target is untouched.
// Without durable, the new contents are not waited for on the disk first: for a file that can
// be made again from files that stay as they are.
int ReplaceFile(const std::string& temporary, std::string_view target, bool durable = true);
