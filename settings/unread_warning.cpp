#include "settings/unread_warning.h"

#include <string>

#include "platform/files/dos_error_words.h"
#include "platform/terminal/console.h"
#include "settings/ini_store.h"
#include "util/file_refusal.h"

namespace {

// What the file is, where it is no file: a directory or a FIFO denies access for that reason.
Text ReasonOf(const IniCommitFailure& failure) {
    const Text refusal = RefusalOf(failure.path.View());
    return refusal.empty() ? DosErrorWords(failure.error) : refusal;
}

}  // namespace

void WarnSettingsNotRead(const IniStore& store) {
    const IniCommitFailure failure = IniLoadFailure(store);
    if (failure.error == 0) return;
    // Built whole: a long path must not cut the reason off.
    ConsoleWriteLine("\xFE Warning: settings not read: " + failure.path.Str() + ": " +
                     ReasonOf(failure).Str());
}
