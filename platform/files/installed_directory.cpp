/*
 * Recognises an installed program directory by a sample file at a fixed place relative to it, and
 * picks the user's own directory from the environment.
 */
#include "platform/files/installed_directory.h"

#include <sys/stat.h>

#include <cstdlib>

bool IsInstalledProgramDirectory(const std::string& directory) {
    struct stat status {};
    const std::string sample = directory + QUILO_PROGRAMS_TO_SAMPLES "/QUILO.TAG";
    return stat(sample.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

namespace {

// An unset variable reads as an empty one, so both fall through to the next choice.
std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

}  // namespace

std::string UserProgramDirectory() {
    std::string directory = Environment("QUILO_HOME");
    const std::string data_home = Environment("XDG_DATA_HOME");
    if (directory.empty() && !data_home.empty() && data_home[0] == '/') directory = data_home + "/quilo";
    if (directory.empty()) directory = Environment("HOME") + "/.local/share/quilo";
    // The fallback above leaves directory non-empty, so back() is valid here.
    if (directory.back() != '/') directory += '/';
    return directory;
}
