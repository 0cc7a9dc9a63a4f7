#include "settings/unread_warning.h"

#include <string>

#include "platform/console.h"
#include "settings/ini_store.h"
#include "platform/dos_error_words.h"

void WarnSettingsNotRead() {
    const IniCommitFailure failure = IniLoadFailure();
    if (failure.error == 0) return;
    // Built whole: a long path must not cut the reason off.
    ConsoleWriteLine("\xFE Warning: settings not read: " + failure.path.Str() + ": " +
                     DosErrorWords(failure.error).Str());
}
