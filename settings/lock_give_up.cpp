#include "settings/lock_give_up.h"

#include <string>

#include "platform/console.h"
#include "platform/files.h"
#include "platform/runtime.h"
#include "settings/ini_store.h"
#include "platform/dos_error_words.h"

bool MustGiveUp(int lock_result) { return lock_result == kDosLockTimeout || lock_result == kDosLockRefused; }

void GiveUpOnLock(const FileLock& lock, int lock_result) {
    ReleaseIniCache();
    // Built whole: a long path must not cut the reason off.
    ConsoleErrorLine("\xFE Error: gave up on " + lock.host_path + ": " + DosErrorWords(lock_result).Str());
    ProgramExit(lock_result);
}
