/*
 * Checks the offered directory's length and its TM.CFG before assigning, so a refusal leaves
 * termail_path as the caller had it.
 */
#include "setup/offered_mail_directory.h"

#include "platform/process/host.h"
#include "platform/terminal/console.h"
#include "settings/settings.h"
#include "util/paths.h"

bool TakeOfferedMailDirectory(Text& termail_path) {
    const std::string offered = GetEnvironment("QUILO_MAIL_DIRECTORY");
    // An offer of exactly kLongestTermailPath is refused too, leaving room for a backslash added
    // below.
    if (offered.empty() || static_cast<int>(offered.size()) >= kLongestTermailPath) return false;
    Text directory(offered);
    AddBackslash(directory);
    if (!FileExists(directory + "TM.CFG")) return false;
    termail_path = directory;
    ConsoleWriteLine(("Path to Termail: " + directory + " (the mail reader directory of quilo-edit)").View());
    return true;
}
