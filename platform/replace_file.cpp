#include "platform/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/file_gate.h"
#include "platform/files.h"

namespace {

int DosErrorOf(int error_number) {
    switch (error_number) {
        case ENOENT: return kDosPathNotFound;
        case ENOTDIR: return kDosPathNotFound;
        case EMFILE: case ENFILE: return kDosTooManyOpenFiles;
        case EXDEV: return kDosNotSameDevice;
        case ENOSPC: case EDQUOT: return kDosWriteFault;
        default: return kDosAccessDenied;
    }
}

// The host path that is really replaced: the case-insensitive match of target, and through a
// link the file it points to, so that the link survives.
std::string HostTarget(std::string_view target) {
    std::string host = ResolvePath(target);
    char real[PATH_MAX];
    struct stat link_info {};
    if (lstat(host.c_str(), &link_info) == 0 && S_ISLNK(link_info.st_mode) &&
        realpath(host.c_str(), real) != nullptr)
        return real;
    return host;
}

std::string DirectoryOf(const std::string& host_path) {
    std::size_t slash = host_path.rfind('/');
    if (slash == std::string::npos) return "";
    return host_path.substr(0, slash + 1);
}

}  // namespace

int CreateFileBeside(std::string_view target, std::string& temporary) {
    std::string host = HostTarget(target);
    mode_t mode = 0666;  // the umask applies, as for any new file
    bool keep_mode = false;
    struct stat info {};
    if (stat(host.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode)) return kDosAccessDenied;
        // A read-only file cannot be created anew under DOS, so it is not replaced either.
        if ((info.st_mode & S_IWUSR) == 0) return kDosAccessDenied;
        mode = info.st_mode & 07777;
        keep_mode = true;
    }
    std::string directory = DirectoryOf(host);
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = directory + ".quilo-" + std::to_string(getpid()) + "-" +
                    std::to_string(attempt) + ".tmp";
        int handle = GateOpen(temporary, O_WRONLY | O_CREAT | O_EXCL, mode);
        if (handle >= 0) {
            // The permissions of the old file, past the umask; a new file keeps the umask's.
            if (keep_mode) fchmod(handle, mode);
            if (GateClose(handle) != 0) {
                int error = DosErrorOf(errno);
                GateErase(temporary);
                temporary.clear();
                return error;
            }
            return kDosOk;
        }
        if (errno != EEXIST) {
            temporary.clear();
            return DosErrorOf(errno);
        }
    }
    temporary.clear();
    return kDosAccessDenied;
}

int ReplaceFile(const std::string& temporary, std::string_view target, bool durable) {
    std::string host = HostTarget(target);
    if (!durable) {
        if (GateRenameReplacing(temporary, host) != 0) {
            int error = DosErrorOf(errno);
            GateErase(temporary);
            return error;
        }
        return kDosOk;
    }
    // The new contents must be on the disk before they take the old file's place.
    int handle = GateOpen(temporary, O_RDONLY);
    if (handle < 0 || GateSync(handle) != 0) {
        int error = DosErrorOf(errno);
        if (handle >= 0) GateClose(handle);
        GateErase(temporary);
        return error;
    }
    GateClose(handle);
    if (GateRenameReplacing(temporary, host) != 0) {
        int error = DosErrorOf(errno);
        GateErase(temporary);
        return error;
    }
    DosSyncDirectoryOf(host);
    return kDosOk;
}
