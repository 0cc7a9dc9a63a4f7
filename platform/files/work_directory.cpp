// Map: the end-signal state and its step; the sweep of directories whose run is gone; the
// making and removal of a work directory and its files.
#include "platform/files/work_directory.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <csignal>
#include <cstring>
#include <ctime>
#include <string>

#include "platform/files/dos_error.h"
#include "platform/files/file_gate.h"
#include "platform/files/files.h"
#include "platform/files/link_rule.h"
#include "platform/process/end_signals.h"

namespace {

// The names prefix + 1 to prefix + kNameCount are tried in order, the first free one taken.
constexpr long kNameCount = 2097152;

// What an ending signal removes, kept as plain bytes that a signal handler may read.
constexpr std::size_t kPathBytes = 4096;
struct RemovedPath {
    volatile std::sig_atomic_t used = 0;
    char path[kPathBytes];
};
RemovedPath end_signal_directory;
RemovedPath end_signal_paths[4];
volatile std::sig_atomic_t end_signal_directory_handle = -1;
// Set once an ending signal came: no file is made in the work directory from then on.
volatile std::sig_atomic_t ending = 0;

// Every entry of the directory open as handle, by raw system calls only: a signal handler
// calls this too.
void RemoveEntriesOf(int handle) {
    for (int pass = 0; pass < 4; ++pass) {
        const int listing = openat(handle, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (listing < 0) return;
        alignas(8) char entries[4096];
        bool removed_any = false;
        for (;;) {
            const long got = syscall(SYS_getdents64, listing, entries, sizeof entries);
            if (got <= 0) break;
            for (long at = 0; at < got;) {
                struct Entry {
                    ino64_t inode;
                    off64_t next;
                    unsigned short size;
                    unsigned char type;
                    char name[1];
                };
                const auto* entry = reinterpret_cast<const Entry*>(entries + at);
                at += entry->size;
                const char* name = entry->name;
                if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0))) continue;
                if (unlinkat(handle, name, 0) == 0) removed_any = true;
            }
        }
        close(listing);
        // Files made while the listing ran are caught by the next pass.
        if (!removed_any) return;
    }
}

void StorePath(RemovedPath& slot, const std::string& path) {
    slot.used = 0;
    if (path.size() >= kPathBytes) return;
    std::memcpy(slot.path, path.c_str(), path.size() + 1);
    slot.used = 1;
}

// The step of an ending signal: the work directory goes with every file in it, and the
// other paths stored.
void RemoveOnEnd() {
    ending = 1;
    if (end_signal_directory.used && end_signal_directory_handle >= 0) {
        // Another thread may be making a file at this moment: once it has, it is removed too.
        for (int attempt = 0; attempt < 500; ++attempt) {
            RemoveEntriesOf(end_signal_directory_handle);
            if (rmdir(end_signal_directory.path) == 0 || errno != ENOTEMPTY) break;
            const timespec pause{0, 1000000};
            nanosleep(&pause, nullptr);
        }
    }
    for (RemovedPath& slot : end_signal_paths)
        if (slot.used) unlink(slot.path);
}

bool IsWorkDirectoryName(std::string_view name, std::string_view prefix) {
    if (name.size() <= prefix.size() || name.substr(0, prefix.size()) != prefix || name[prefix.size()] == '0') {
        return false;
    }
    for (char digit : name.substr(prefix.size()))
        if (digit < '0' || digit > '9') return false;
    return true;
}

// A work directory of this user whose run is gone holds no lock: it is emptied and removed.
void RemoveWorkDirectoriesOfGoneRuns(const std::string& host_directory, std::string_view prefix) {
    DIR* listing = opendir(host_directory.empty() ? "." : host_directory.c_str());
    if (listing == nullptr) return;
    const int parent = dirfd(listing);
    while (const dirent* entry = readdir(listing)) {
        if (!IsWorkDirectoryName(entry->d_name, prefix)) continue;
        const int handle = openat(parent, entry->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (handle < 0) continue;
        struct stat status {};
        if (fstat(handle, &status) == 0 && status.st_uid == geteuid() && flock(handle, LOCK_EX | LOCK_NB) == 0) {
            RemoveEntriesOf(handle);
            unlinkat(parent, entry->d_name, AT_REMOVEDIR);
        }
        close(handle);
    }
    closedir(listing);
}

}  // namespace

int MakeWorkDirectory(std::string_view target, std::string_view prefix, WorkDirectory& work) {
    work.shown_directory = std::string(target.substr(0, target.find_last_of("\\/:") + 1));
    // Through a link that is followed the file it names is replaced: its directory is the place.
    const std::string host_target = ResolvePath(target);
    struct stat link_status {};
    char real[PATH_MAX];
    if (lstat(host_target.c_str(), &link_status) == 0 && S_ISLNK(link_status.st_mode) &&
        LinkMayBeFollowed(host_target) && realpath(host_target.c_str(), real) != nullptr) {
        const std::string named = real;
        work.shown_directory = named.substr(0, named.rfind('/') + 1);
    }
    std::string host_directory = work.shown_directory.empty() ? std::string() : ResolvePath(work.shown_directory);
    if (!host_directory.empty() && host_directory.back() != '/') host_directory += '/';
    RemoveWorkDirectoriesOfGoneRuns(host_directory, prefix);
    SetEndSignalStep(EndStep::kWorkDirectory, RemoveOnEnd);
    for (long number = 1; number <= kNameCount; ++number) {
        const std::string name = std::string(prefix) + std::to_string(number);
        const std::string path = host_directory + name;
        if (mkdir(path.c_str(), 0700) != 0) {
            if (errno == EEXIST) continue;
            return DosErrorOf(errno, HostAction::kOpen, path);
        }
        const int handle = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (handle < 0) continue;
        struct stat status {};
        // Another run's sweep may have taken it for one whose run is gone before it was
        // locked: it is then removed, and the next name is tried.
        if (flock(handle, LOCK_EX) != 0 || fstat(handle, &status) != 0 || status.st_nlink == 0 ||
            status.st_uid != geteuid()) {
            close(handle);
            continue;
        }
        work.handle = handle;
        work.name = name;
        work.host_path = path;
        StorePath(end_signal_directory, path);
        end_signal_directory_handle = handle;
        return kDosOk;
    }
    return kDosAccessDenied;
}

int CreateWorkFile(const WorkDirectory& work, std::string_view name, DosFile& file) {
    if (ending) return kDosAccessDenied;
    const int handle = GateOpen(work.host_path + "/" + std::string(name),
                                O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (handle < 0) return DosErrorOf(errno, HostAction::kOpen, std::string());
    file = DosFile{};
    file.handle = handle;
    return kDosOk;
}

int OpenWorkFile(const WorkDirectory& work, std::string_view name, DosFile& file) {
    const int handle = GateOpen(work.host_path + "/" + std::string(name), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (handle < 0) return DosErrorOf(errno, HostAction::kOpen, std::string());
    file = DosFile{};
    file.handle = handle;
    return kDosOk;
}

int RemoveWorkDirectory(WorkDirectory& work) {
    if (work.handle < 0) return kDosOk;
    end_signal_directory.used = 0;
    RemoveEntriesOf(work.handle);
    const int result = rmdir(work.host_path.c_str()) == 0 ? kDosOk : DosErrorOf(errno, HostAction::kOther, work.host_path);
    close(work.handle);
    end_signal_directory_handle = -1;
    work.handle = -1;
    return result;
}

void RemoveOnEndSignal(const std::string& host_path) {
    SetEndSignalStep(EndStep::kWorkDirectory, RemoveOnEnd);
    for (RemovedPath& slot : end_signal_paths) {
        if (!slot.used) {
            StorePath(slot, host_path);
            return;
        }
    }
}

void ForgetOnEndSignal(const std::string& host_path) {
    for (RemovedPath& slot : end_signal_paths)
        if (slot.used && host_path == slot.path) slot.used = 0;
}
