// An advisory lock that keeps two runs of a program off one file at the same time: a lock
// file beside the file (".NAME.lock") held with flock. The file that is locked may be
// replaced by a rename while the lock is held, so the lock never sits on the file itself.
#pragma once

#include <string>
#include <string_view>

struct FileLock {
    int handle = -1;
    std::string host_path;  // the lock file
};

// Takes the lock of target (through a symbolic link, of the file it names). When another
// process holds it, on_wait is called once and the call waits until that one lets go.
// Returns 0, or the DOS error for a lock file that cannot be made (a missing or read-only
// directory): the caller then goes on without a lock, as nothing can be written there.
int LockFileBeside(std::string_view target, FileLock& lock, void (*on_wait)());

// Lets go of the lock and removes the lock file; nothing for a lock that was not taken.
void UnlockFile(FileLock& lock);
