/*
 * Resolves a DOS path, sorts the mode that stat reports into one FileKind, and puts such a kind
 * into words.
 */
#include "platform/files/file_kind.h"

#include <sys/stat.h>

#include <string>

#include "platform/files/files.h"

FileKind FileKindOf(std::string_view path) {
    const std::string host_path = ResolvePath(path);
    struct stat status;
    // Every stat failure ends here, so a dangling link or a path without search permission also
    // counts as missing.
    if (stat(host_path.c_str(), &status) != 0) return FileKind::kMissing;
    if (S_ISREG(status.st_mode)) return FileKind::kRegular;
    if (S_ISDIR(status.st_mode)) return FileKind::kDirectory;
    if (S_ISFIFO(status.st_mode)) return FileKind::kFifo;
    if (S_ISSOCK(status.st_mode)) return FileKind::kSocket;
    // Character and block devices both end here; a symbolic link does not, since stat has followed
    // it.
    return FileKind::kDevice;
}

const char* FileKindText(FileKind kind) {
    switch (kind) {
        case FileKind::kMissing: return "missing";
        case FileKind::kRegular: return "a regular file";
        case FileKind::kDirectory: return "a directory";
        case FileKind::kFifo: return "a FIFO";
        case FileKind::kSocket: return "a socket";
        case FileKind::kDevice: return "a device";
    }
    // Reached only by a value outside the enumeration.
    return "missing";
}
