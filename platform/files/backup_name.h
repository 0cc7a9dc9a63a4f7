// Keeping the previous version of a file while a new one takes its name, with no moment in
// which the name is missing: the old file gets its backup name as a second name first, then
// the new file is renamed over the old name in one step.
#pragma once

#include <string_view>

// Gives the file at path the second name backup, which must not exist; through a symbolic
// link, the file it names gets it. Where no link can be made (a file system without links, a
// symbolic link to another one), backup becomes a durable copy instead. 0 or the DOS error.
int DosKeepBackup(std::string_view path, std::string_view backup);

// Renames from to to in one step, replacing to when it exists. 0 or the DOS error
// (17 across file systems).
int DosRenameReplacing(std::string_view from, std::string_view to);
