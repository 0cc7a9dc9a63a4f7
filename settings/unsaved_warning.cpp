#include "settings/unsaved_warning.h"

#include <string>

#include "platform/console.h"
#include "settings/ini_store.h"
#include "platform/dos_error_words.h"

void WarnSettingsNotSaved() {
    const IniCommitFailure failure = LastIniCommitFailure();
    // Built whole: a long path must not cut the reason off.
    const std::string line = "\xFE Warning: settings not saved: " + failure.path.Str() + ": " +
                             DosErrorWords(failure.error).Str();
    ConsoleWriteLine(line);
}
