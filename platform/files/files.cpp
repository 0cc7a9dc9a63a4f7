// Whole-file services: rename, erase, attributes, directories, size and time stamp.
#include "platform/files/files.h"

#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files/dos_error.h"
#include "platform/files/file_gate.h"
#include "platform/files/host_path.h"

namespace {

// "." and ".." are the directories themselves, never hidden entries.
bool IsHiddenName(std::string_view name) { return !name.empty() && name[0] == '.' && name != "." && name != ".."; }

}  // namespace

std::uint8_t DosAttributesOf(std::string_view host_name, mode_t mode) {
    std::uint8_t attributes = 0;
    if (S_ISDIR(mode)) {
        attributes = kAttrDirectory;
    } else if (S_ISREG(mode)) {
        attributes = kAttrArchive;
        if ((mode & S_IWUSR) == 0) attributes |= kAttrReadOnly;
    } else {
        // Devices, pipes and sockets are what DOS would call system entries.
        attributes = kAttrSystem;
    }
    if (IsHiddenName(host_name)) attributes |= kAttrHidden;
    return attributes;
}

// The packed DOS stamp (date << 16 | time) of a host time, in local time. DOS stamps cover
// 1980..2107 in steps of two seconds; times outside are held at the nearest end.
std::uint32_t DosPackedTime(time_t host_time) {
    struct tm local {};
    if (localtime_r(&host_time, &local) == nullptr) return (1u << 5 | 1u) << 16;
    int year = local.tm_year + 1900;
    if (year < 1980) return (1u << 5 | 1u) << 16;  // 1 January 1980, 00:00:00
    if (year > 2107) {
        return ((127u << 9 | 12u << 5 | 31u) << 16) | (23u << 11 | 59u << 5 | 29u);
    }
    std::uint32_t date = static_cast<std::uint32_t>((year - 1980) << 9 | (local.tm_mon + 1) << 5 | local.tm_mday);
    std::uint32_t time_of_day =
        static_cast<std::uint32_t>(local.tm_hour << 11 | local.tm_min << 5 | local.tm_sec / 2);
    return date << 16 | time_of_day;
}

int DosRename(std::string_view from, std::string_view to) {
    std::string source = ResolvePath(from);
    std::string target = ResolvePath(to);
    struct stat status;
    if (lstat(source.c_str(), &status) != 0) return DosErrorOf(errno, HostAction::kOther, source);
    if (GateRename(source, target) == 0) return kDosOk;
    return DosErrorOf(errno, HostAction::kOther, target);
}

int DosErase(std::string_view path) {
    std::string host_path = ResolvePath(path);
    struct stat status;
    if (lstat(host_path.c_str(), &status) != 0) return DosErrorOf(errno, HostAction::kOther, host_path);
    // DOS erases files only, and a read-only file not at all (even for the superuser here).
    if (S_ISDIR(status.st_mode)) return kDosAccessDenied;
    if (S_ISREG(status.st_mode) && (status.st_mode & S_IWUSR) == 0) return kDosAccessDenied;
    if (GateErase(host_path) == 0) return kDosOk;
    return DosErrorOf(errno, HostAction::kOther, host_path);
}

int DosGetAttributes(std::string_view path, std::uint8_t& attributes) {
    attributes = 0;
    std::string host_path = ResolvePath(path);
    struct stat status;
    if (stat(host_path.c_str(), &status) != 0) return DosErrorOf(errno, HostAction::kOther, host_path);
    attributes = DosAttributesOf(HostNameOf(host_path), status.st_mode);
    return kDosOk;
}

int DosMakeDir(std::string_view path) {
    std::string host_path = ResolvePath(path);
    if (mkdir(host_path.c_str(), 0777) == 0) return kDosOk;
    return DosErrorOf(errno, HostAction::kOther, host_path);
}

int DosRemoveDir(std::string_view path) {
    std::string host_path = ResolvePath(path);
    if (rmdir(host_path.c_str()) == 0) return kDosOk;
    int error = errno;
    // DOS reports a missing directory as a missing path, whatever holds the name.
    if (error == ENOENT || error == ENOTDIR) return kDosPathNotFound;
    return DosErrorOf(error, HostAction::kOther, host_path);
}

int DosSyncDirectoryOf(std::string_view path) {
    std::string directory = HostDirectoryOf(ResolvePath(path));
    if (GateSyncDirectory(directory) != 0) return DosErrorOf(errno, HostAction::kWrite, directory + "/");
    return kDosOk;
}
