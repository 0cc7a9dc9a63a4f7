/*
 * Reads and sets a file's modification time by path, following symbolic links both ways, with host
 * errors returned as DOS numbers.
 */
#include "platform/files/file_clock.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <string>

#include "platform/files/dos_error.h"
#include "platform/files/files.h"

int FileModifiedTime(std::string_view path, std::int64_t& seconds) {
    const std::string host = ResolvePath(path);
    struct stat status;
    if (stat(host.c_str(), &status) != 0) return DosErrorOf(errno, HostAction::kOther, host);
    seconds = status.st_mtim.tv_sec;
    return kDosOk;
}

int SetFileModifiedTime(std::string_view path, std::int64_t seconds) {
    const std::string host = ResolvePath(path);
    // The first entry is the access time, left alone by UTIME_OMIT; the second sets whole seconds
    // with no fraction.
    const struct timespec times[2] = {{0, UTIME_OMIT}, {static_cast<time_t>(seconds), 0}};
    if (utimensat(AT_FDCWD, host.c_str(), times, 0) != 0) return DosErrorOf(errno, HostAction::kOther, host);
    return kDosOk;
}
