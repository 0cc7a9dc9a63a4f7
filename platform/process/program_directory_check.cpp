/*
 * Ends the program at start-up when it was started from the installed directory and the user's own
 * is missing.
 */
#include "platform/process/program_directory_check.h"

#include <sys/stat.h>

#include <string>

#include "platform/process/error_line.h"
#include "platform/process/host.h"

void RequireUserProgramDirectory() {
    const std::string installed = InstalledProgramDirectoryLeft();
    if (installed.empty()) return;
    struct stat status {};
    const std::string own = ProgramDirectoryWhole();
    // A plain file of that name does not count; a link to a directory does, as stat follows it.
    if (stat(own.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) return;
    EndWithError(installed + " is the installed program directory",
                 "the settings are kept in your own, " + own + ", which is not there: quilo-init makes it", 1);
}
