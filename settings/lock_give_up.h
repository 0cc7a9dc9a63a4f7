// The end of a run of quilo or setup that cannot have a lock it must wait for: another run
// held it past the wait, or its lock file is a link or another user's. The run changes
// nothing more: the settings it changed are dropped, not committed at its end.
#pragma once

#include "platform/files/file_lock.h"

// Whether a result of LockFileBeside means that the run must give up.
bool MustGiveUp(int lock_result);

// "■ Error: gave up on LOCKFILE: why" on standard error, then the end of the run with the
// lock's result as exit code, without the end-of-program commit of the settings.
[[noreturn]] void GiveUpOnLock(const FileLock& lock, int lock_result);
