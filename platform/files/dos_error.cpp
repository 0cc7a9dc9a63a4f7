#include "platform/files/dos_error.h"

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>

#include "platform/files/dos_error_numbers.h"

std::string HostDirectoryOf(const std::string& host_path) {
    std::string directory = std::filesystem::path(host_path).remove_filename().native();
    if (directory.empty()) return ".";
    // Without the "/" before the name, unless it is the root.
    if (directory != "/") directory.pop_back();
    return directory;
}

bool HostDirectoryExists(const std::string& host_path) {
    struct stat status;
    return stat(host_path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

int DosErrorOf(int host_errno, HostAction action, const std::string& host_path) {
    switch (host_errno) {
        case ENOENT:
            return HostDirectoryExists(HostDirectoryOf(host_path)) ? kDosFileNotFound
                                                                   : kDosPathNotFound;
        case ENOTDIR:
        case ENAMETOOLONG:
        case ELOOP:
            return kDosPathNotFound;
        case EMFILE:
        case ENFILE:
            return kDosTooManyOpenFiles;
        case EXDEV:
            return kDosNotSameDevice;
        case EBADF:
            return kDosFileNotOpen;
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            // Disk full is a failed write wherever it shows.
            return kDosWriteFault;
        case EIO:
            if (action == HostAction::kRead) return kDosReadFault;
            if (action == HostAction::kWrite) return kDosWriteFault;
            return kDosAccessDenied;
        default:
            // EACCES, EPERM, EEXIST, EISDIR, EROFS, ENOTEMPTY, EBUSY and the rest: DOS knows
            // them all as denied access.
            if (action == HostAction::kRead) return kDosReadFault;
            if (action == HostAction::kWrite) return kDosWriteFault;
            return kDosAccessDenied;
    }
}
