#include "settings/unsaved_warning.h"

#include <string>

#include "platform/files/dos_error_words.h"
#include "platform/terminal/console.h"
#include "settings/ini_store.h"
#include "util/file_refusal.h"

namespace {

// What the settings file is, where it is no file: a directory or a FIFO denies access for
// that reason. The backup's failures keep their DOS words.
Text ReasonOf(const IniCommitFailure& failure) {
    const std::string_view path = failure.path.View();
    const bool settings_file = path.size() >= 4 && path.substr(path.size() - 4) == ".INI";
    const Text refusal = settings_file ? RefusalOf(path) : Text();
    return refusal.empty() ? DosErrorWords(failure.error) : refusal;
}

}  // namespace

void WarnSettingsNotSaved(const IniStore& store) {
    const IniCommitFailure& failure = store.commit_failure;
    // Built whole: a long path must not cut the reason off.
    const std::string line = "\xFE Warning: settings not saved: " + failure.path.Str() + ": " +
                             ReasonOf(failure).Str();
    ConsoleWriteLine(line);
}
