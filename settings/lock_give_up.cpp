#include "settings/lock_give_up.h"

#include <string>

#include "platform/files/dos_error_words.h"
#include "platform/files/files.h"
#include "platform/process/runtime.h"
#include "platform/terminal/console.h"

bool MustGiveUp(int lock_result) { return lock_result == kDosLockTimeout || lock_result == kDosLockRefused; }

void GiveUpOnLock(const FileLock& lock, int lock_result) {
    // Built whole: a long path must not cut the reason off.
    ConsoleErrorLine("\xFE Error: gave up on " + lock.host_path + ": " + DosErrorWords(lock_result).Str());
    ProgramAbandon(lock_result);
}
