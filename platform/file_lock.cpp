#include "platform/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/dos_error.h"
#include "platform/file_gate.h"
#include "platform/files.h"

namespace {

// The lock file's host path: beside the file that target names, links followed.
std::string LockPathFor(std::string_view target) {
    std::string host = ResolvePath(target);
    char real[PATH_MAX];
    if (realpath(host.c_str(), real) != nullptr) host = real;
    const std::size_t slash = host.rfind('/');
    const std::string directory = slash == std::string::npos ? "" : host.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? host : host.substr(slash + 1);
    return directory + "." + name + ".lock";
}

bool SameEntry(int handle, const std::string& path) {
    struct stat open_file {}, named {};
    return fstat(handle, &open_file) == 0 && stat(path.c_str(), &named) == 0 &&
           open_file.st_dev == named.st_dev && open_file.st_ino == named.st_ino;
}

}  // namespace

int LockFileBeside(std::string_view target, FileLock& lock, void (*on_wait)()) {
    lock.host_path = LockPathFor(target);
    bool told = false;
    for (;;) {
        const int handle = GateOpen(lock.host_path, O_RDWR | O_CREAT, 0666);
        if (handle < 0) {
            const int error = DosErrorOf(errno, HostAction::kOpen, lock.host_path);
            lock.host_path.clear();
            return error;
        }
        if (flock(handle, LOCK_EX | LOCK_NB) != 0) {
            if (!told && on_wait != nullptr) on_wait();
            told = true;
            while (flock(handle, LOCK_EX) != 0 && errno == EINTR) {
            }
        }
        // The holder before removes the lock file as it lets go; a lock on a removed file
        // keeps nobody out, so the file the name now stands for is locked instead.
        if (SameEntry(handle, lock.host_path)) {
            lock.handle = handle;
            return kDosOk;
        }
        GateClose(handle);
    }
}

void UnlockFile(FileLock& lock) {
    if (lock.handle < 0) return;
    // Removed while still held, so that whoever takes it next finds the name gone or new.
    GateErase(lock.host_path);
    GateClose(lock.handle);
    lock.handle = -1;
    lock.host_path.clear();
}
