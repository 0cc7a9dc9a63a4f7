#include "platform/process/program_search.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace {

bool Executable(const std::string& path) {
    struct stat status;
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && access(path.c_str(), X_OK) == 0;
}

}  // namespace

std::string ProgramOnPath(const std::string& word) {
    if (word.empty()) return std::string();
    if (word.find('/') != std::string::npos) return word;
    const char* path = std::getenv("PATH");
    const std::string directories = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= directories.size()) {
        std::size_t end = directories.find(':', start);
        if (end == std::string::npos) end = directories.size();
        // An empty entry is the current directory. (Made in one step: g++ 12 takes an
        // assignment of "." over the part for an overlapping copy, -Wrestrict.)
        const std::string directory = end > start ? directories.substr(start, end - start) : std::string(".");
        const std::string candidate = directory + "/" + word;
        if (Executable(candidate)) return candidate;
        start = end + 1;
    }
    return std::string();
}

std::string RunningProgramFile() { return "/proc/self/exe"; }

void SetEnvironment(const char* name, const std::string& value) { setenv(name, value.c_str(), 1); }
