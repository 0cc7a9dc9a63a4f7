#include "platform/file_gate.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

int GateOpen(const std::string& host_path, int flags, mode_t mode) {
    int handle;
    do {
        handle = open(host_path.c_str(), flags | O_CLOEXEC, mode);
    } while (handle < 0 && errno == EINTR);
    return handle;
}

ssize_t GateRead(int handle, void* buffer, std::size_t count) {
    ssize_t done;
    do {
        done = read(handle, buffer, count);
    } while (done < 0 && errno == EINTR);
    return done;
}

ssize_t GateWrite(int handle, const void* buffer, std::size_t count) {
    ssize_t done;
    do {
        done = write(handle, buffer, count);
    } while (done < 0 && errno == EINTR);
    return done;
}

int GateClose(int handle) {
    // A close interrupted by a signal has still released the handle on Linux: never retry.
    return close(handle);
}

// A file system without an atomic no-replace rename gets link + unlink, which fails just as
// well on an existing target. Only where neither exists is the target tested first.
int GateRename(const std::string& from, const std::string& to) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return -1;

    struct stat source;
    if (lstat(from.c_str(), &source) != 0) return -1;
    if (!S_ISDIR(source.st_mode)) {
        if (link(from.c_str(), to.c_str()) == 0) {
            if (unlink(from.c_str()) == 0) return 0;
            int saved = errno;
            unlink(to.c_str());
            errno = saved;
            return -1;
        }
        if (errno != EPERM && errno != ENOSYS && errno != ENOTSUP) return -1;
    }
    struct stat target;
    if (lstat(to.c_str(), &target) == 0) {
        errno = EEXIST;
        return -1;
    }
    return rename(from.c_str(), to.c_str());
}

int GateErase(const std::string& host_path) { return unlink(host_path.c_str()); }
