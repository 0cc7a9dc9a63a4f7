/*
 * Resolves a DOS path and takes the device and inode numbers that stat reports, a pair that
 * singles out one file on the host.
 */
#include "platform/files/file_identity.h"

#include <sys/stat.h>

#include <cerrno>
#include <string>

#include "platform/files/dos_error.h"
#include "platform/files/files.h"

int DosFileIdentity(std::string_view path, FileIdentity& identity) {
    std::string host = ResolvePath(path);
    struct stat status {};
    // On failure identity keeps whatever it held before.
    if (stat(host.c_str(), &status) != 0) return DosErrorOf(errno, HostAction::kOther, host);
    identity.device = static_cast<std::uint64_t>(status.st_dev);
    identity.inode = static_cast<std::uint64_t>(status.st_ino);
    return kDosOk;
}
