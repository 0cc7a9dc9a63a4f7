#include "platform/files/installed_directory.h"

#include <sys/stat.h>

#include "platform/process/error_line.h"
#include "platform/process/host.h"
#include "platform/process/runtime.h"

bool IsInstalledProgramDirectory(const std::string& directory) {
    struct stat status {};
    const std::string sample = directory + QUILO_PROGRAMS_TO_SAMPLES "/QUILO.TAG";
    return stat(sample.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

std::string UserProgramDirectory() {
    std::string directory = GetEnvironment("QUILO_HOME");
    const std::string data_home = GetEnvironment("XDG_DATA_HOME");
    if (directory.empty() && !data_home.empty() && data_home[0] == '/') directory = data_home + "/quilo";
    if (directory.empty()) directory = GetEnvironment("HOME") + "/.local/share/quilo";
    if (directory.back() != '/') directory += '/';
    return directory;
}

void RequireUserProgramDirectory() {
    const std::string installed = InstalledProgramDirectoryLeft();
    if (installed.empty()) return;
    struct stat status {};
    const std::string own = ProgramDirectoryWhole();
    if (stat(own.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) return;
    EndWithError(installed + " is the installed program directory",
                 "the settings are kept in your own, " + own + ", which is not there: quilo-init makes it", 1);
}
