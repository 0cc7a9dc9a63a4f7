#include "platform/replace_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <set>
#include <vector>

#include "platform/dos_error.h"
#include "platform/file_gate.h"
#include "platform/files.h"

namespace {

std::string DirectoryOf(const std::string& host_path) {
    std::size_t slash = host_path.rfind('/');
    if (slash == std::string::npos) return "";
    return host_path.substr(0, slash + 1);
}

constexpr std::string_view kRunFilePrefix = ".quilo-";
constexpr std::string_view kRunFileSuffix = ".tmp";

// The process that made a file named ".quilo-" PID "-" N ".tmp"; false for any other name.
bool RunFileProcess(std::string_view name, pid_t& pid) {
    if (name.size() <= kRunFilePrefix.size() + kRunFileSuffix.size() ||
        name.substr(0, kRunFilePrefix.size()) != kRunFilePrefix ||
        name.substr(name.size() - kRunFileSuffix.size()) != kRunFileSuffix)
        return false;
    std::string_view middle =
        name.substr(kRunFilePrefix.size(), name.size() - kRunFilePrefix.size() - kRunFileSuffix.size());
    std::size_t dash = middle.find('-');
    if (dash == 0 || dash == std::string_view::npos || dash + 1 == middle.size()) return false;
    auto digits = [](std::string_view part) {
        return part.size() <= 9 && part.find_first_not_of("0123456789") == std::string_view::npos;
    };
    if (!digits(middle.substr(0, dash)) || !digits(middle.substr(dash + 1))) return false;
    pid = static_cast<pid_t>(std::atol(std::string(middle.substr(0, dash)).c_str()));
    return pid > 0;
}

// Removes the temporary files of runs whose process is gone (a kill, a crash, a power cut
// stopped them before their rename), once per directory in a run. A process that lives, if
// only under a reused number, keeps its files.
void RemoveFilesOfEndedRuns(const std::string& directory) {
    // Never destroyed: the end-of-program commit may come after static destructors.
    static auto* swept = new std::set<std::string>;
    if (!swept->insert(directory).second) return;
    DIR* entries = opendir(directory.empty() ? "." : directory.c_str());
    if (entries == nullptr) return;
    std::vector<std::string> ended;
    while (dirent* entry = readdir(entries)) {
        pid_t pid = 0;
        if (!RunFileProcess(entry->d_name, pid) || pid == getpid()) continue;
        if (kill(pid, 0) == 0 || errno != ESRCH) continue;
        std::string path = directory + entry->d_name;
        struct stat info {};
        if (lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) ended.push_back(path);
    }
    closedir(entries);
    for (const std::string& path : ended) GateErase(path);
}

}  // namespace

std::string ReplacedHostPath(std::string_view target) {
    std::string host = ResolvePath(target);
    char real[PATH_MAX];
    struct stat link_info {};
    if (lstat(host.c_str(), &link_info) == 0 && S_ISLNK(link_info.st_mode) &&
        realpath(host.c_str(), real) != nullptr)
        return real;
    return host;
}

int CreateFileBeside(std::string_view target, std::string& temporary, ReadOnlyTarget read_only) {
    std::string host = ReplacedHostPath(target);
    mode_t mode = 0666;  // the umask applies, as for any new file
    struct stat info {};
    const bool keep_mode = stat(host.c_str(), &info) == 0;
    if (keep_mode) {
        if (S_ISDIR(info.st_mode)) return kDosAccessDenied;
        // A read-only file cannot be created anew under DOS, so it is not replaced either.
        if ((info.st_mode & S_IWUSR) == 0 && read_only == ReadOnlyTarget::kRefused) return kDosAccessDenied;
        mode = (info.st_mode & 07777) | S_IWUSR;
    }
    std::string directory = DirectoryOf(host);
    RemoveFilesOfEndedRuns(directory);
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = directory + std::string(kRunFilePrefix) + std::to_string(getpid()) + "-" +
                    std::to_string(attempt) + std::string(kRunFileSuffix);
        int handle = GateOpen(temporary, O_WRONLY | O_CREAT | O_EXCL, mode);
        if (handle >= 0) {
            // The permissions of the old file, past the umask; a new file keeps the umask's.
            if (keep_mode) fchmod(handle, mode);
            if (GateClose(handle) != 0) {
                int error = DosErrorOf(errno, HostAction::kWrite, temporary);
                GateErase(temporary);
                temporary.clear();
                return error;
            }
            return kDosOk;
        }
        if (errno != EEXIST) {
            int error = DosErrorOf(errno, HostAction::kOpen, temporary);
            temporary.clear();
            return error;
        }
    }
    temporary.clear();
    return kDosAccessDenied;
}

int ReplaceFile(const std::string& temporary, std::string_view target, bool durable) {
    std::string host = ReplacedHostPath(target);
    if (!durable) {
        if (GateRenameReplacing(temporary, host) != 0) {
            int error = DosErrorOf(errno, HostAction::kOther, host);
            GateErase(temporary);
            return error;
        }
        return kDosOk;
    }
    // The new contents must be on the disk before they take the old file's place.
    int handle = GateOpen(temporary, O_RDONLY);
    if (handle < 0 || GateSync(handle) != 0) {
        int error = DosErrorOf(errno, handle < 0 ? HostAction::kOpen : HostAction::kWrite, temporary);
        if (handle >= 0) GateClose(handle);
        GateErase(temporary);
        return error;
    }
    GateClose(handle);
    if (GateRenameReplacing(temporary, host) != 0) {
        int error = DosErrorOf(errno, HostAction::kOther, host);
        GateErase(temporary);
        return error;
    }
    DosSyncDirectoryOf(host);
    return kDosOk;
}
