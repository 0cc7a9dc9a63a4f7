#include "popup/message_change.h"

#include <cstdint>

#include "platform/files/file_lock.h"
#include "platform/process/runtime.h"
#include "popup/macros.h"
#include "popup/message_rewrite.h"
#include "screen/boxes.h"
#include "settings/lock_give_up.h"
#include "util/paths.h"

namespace {

void LockMessage(const Text& message, FileLock& lock) {
    if (const int locked = LockFileBeside(message.View(), lock); MustGiveUp(locked)) GiveUpOnLock(lock, locked);
}

}  // namespace

// The message changes under its lock, from the first read to the last write, so that a
// second run on the same message waits, and then rewrites and appends to this run's whole
// result. Where no lock can be had (a directory this user may not write to), the run goes on
// without. The lock is let go before every end of the run that can come while it is held.
int ChangeMessage(const Text& chosen, const PopupRunRecord& run, const SettingsRecord& settings) {
    const Text tagline = ExpandMacros(chosen, run, settings);
    const Text& message = run.MessageInfo.MessageFile;
    FileLock lock;
    LockMessage(message, lock);
    std::uint16_t replace_status = 0;
    MessageWork work;
    if (settings.MsgScan && RewriteMessage(message, work, run, settings) &&
        AppendTaglineToWork(work, tagline, run, settings) == 0) {
        replace_status = ReplaceMessage(message, work);
        if (replace_status == 0) return 0;
    }
    if (replace_status != 0) {
        // The box waits for a key: no other run waits for it meanwhile.
        UnlockFile(lock);
        // Wide enough for an 8.3 name whole; a longer one shows what fits.
        MessageBox("Can not rename QUILO.MSG to " + NameExtOf(message), 10, 10, 70, 12,
                   static_cast<std::uint8_t>(settings.RevHigh));
        LockMessage(message, lock);
    }
    // No rewrite, or it could not take the message's place: the tagline goes to the message
    // as it is.
    const int append_error = AppendTagline(message, tagline, run, settings);
    UnlockFile(lock);
    if (append_error != 0) RuntimeError(append_error);
    return work.write_error;
}
