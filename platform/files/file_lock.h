// An advisory lock that keeps two runs of a program off one file at the same time: a lock
// file beside the file (".NAME.lock") held with flock. The file that is locked may be
// replaced by a rename while the lock is held, so the lock never sits on the file itself.
//
// A lock file is opened without following a link and is refused when another user owns it:
// no one can make a run create or truncate a file through it. A run that finds the lock held
// says so at once and waits a bounded time: QUILO_LOCK_WAIT seconds (a whole number, default
// 10; 0 gives up at once).
//
// Calling sequence
//
//   FileLock lock;
//   int locked = LockFileBeside(target, lock);
//   243 or 244: another run has it, or its lock file is not ours: change nothing, end the run
//   0: change target, then UnlockFile(lock) (or let the record go, or move it to an owner
//   that outlives this scope); any other result: go on without a lock, nothing can be made
//   beside target there
#pragma once

#include <string>
#include <string_view>

// Owns its lock: a lock still held when its record goes is let go then. One record per lock:
// it moves, it is never copied.
struct FileLock {
    int handle = -1;
    std::string host_path;  // the lock file; kept after a refusal or a wait given up, to name it

    FileLock() = default;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&& other) noexcept;
    ~FileLock();
};

// The seconds a run waits for a lock that another run holds.
int LockWaitSeconds();

// Takes the lock of target (through a symbolic link that may be followed, of the file it
// names). When another process holds it, on_wait is called once, at once (nullptr: the line
// "■ Waiting for another run on " target, flushed), and the call waits until that one lets
// go or the wait runs out. Returns 0; 243 for a lock file that is a link or another user's;
// 244 when the wait ran out; or the DOS error for a lock file that cannot be made (a missing
// or read-only directory): the caller then goes on without a lock, as nothing can be written
// there. After 243 and 244 nothing may change: the caller ends the run.
int LockFileBeside(std::string_view target, FileLock& lock, void (*on_wait)() = nullptr);

// Lets go of the lock and removes the lock file; nothing for a lock that was not taken.
void UnlockFile(FileLock& lock);
