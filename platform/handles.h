// The process's limit on open files: the host's form of the DOS handle table that the sorter
// enlarges before its merge, which holds one file open for every run.
#pragma once

// Raises the soft limit on open files to at least count, as far as the hard limit allows.
// Returns the soft limit that was in force before, or -1 when it could not be read.
long RaiseOpenFileLimit(long count);

// Puts back a soft limit that RaiseOpenFileLimit returned (nothing for -1).
void RestoreOpenFileLimit(long previous);
