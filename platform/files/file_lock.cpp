#include "platform/files/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <string>
#include <thread>
#include <utility>

#include "platform/files/dos_error.h"
#include "platform/files/file_gate.h"
#include "platform/files/files.h"
#include "platform/files/link_rule.h"
#include "platform/terminal/console.h"

namespace {

constexpr int kDefaultWaitSeconds = 10;
constexpr int kLongestWaitSeconds = 24 * 60 * 60;
constexpr auto kPollStep = std::chrono::milliseconds(20);

// The lock file's host path: beside the file that target names, links followed where the
// link rule lets them be.
std::string LockPathFor(std::string_view target) {
    std::string host = ResolvePath(target);
    char real[PATH_MAX];
    if (LinkMayBeFollowed(host) && realpath(host.c_str(), real) != nullptr) host = real;
    const std::size_t slash = host.rfind('/');
    const std::string directory = slash == std::string::npos ? "" : host.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? host : host.substr(slash + 1);
    return directory + "." + name + ".lock";
}

bool SameEntry(int handle, const std::string& path) {
    struct stat open_file {}, named {};
    return fstat(handle, &open_file) == 0 && lstat(path.c_str(), &named) == 0 &&
           open_file.st_dev == named.st_dev && open_file.st_ino == named.st_ino;
}

// A lock file of this user's own, never reached through a link; 0 or the DOS error.
int OpenLockFile(const std::string& path, int& handle) {
    handle = GateOpen(path, O_RDWR | O_CREAT | O_NOFOLLOW, 0666);
    if (handle < 0) return errno == ELOOP ? kDosLockRefused : DosErrorOf(errno, HostAction::kOpen, path);
    struct stat info {};
    if (fstat(handle, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != geteuid()) {
        GateClose(handle);
        handle = -1;
        return kDosLockRefused;
    }
    return kDosOk;
}

void SayWaiting(std::string_view target) {
    ConsoleWrite("\xFE Waiting for another run on ");
    ConsoleWriteLine(target);
    ConsoleFlush();
}

// Polls, as flock itself cannot wait for a bounded time.
bool LockedBefore(int handle, std::chrono::steady_clock::time_point deadline) {
    for (;;) {
        if (flock(handle, LOCK_EX | LOCK_NB) == 0) return true;
        if (errno != EWOULDBLOCK && errno != EINTR) return false;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(kPollStep);
    }
}

}  // namespace

FileLock::FileLock(FileLock&& other) noexcept
    : handle(std::exchange(other.handle, -1)), host_path(std::move(other.host_path)) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
    if (this != &other) {
        UnlockFile(*this);
        handle = std::exchange(other.handle, -1);
        host_path = std::move(other.host_path);
    }
    return *this;
}

FileLock::~FileLock() { UnlockFile(*this); }

int LockWaitSeconds() {
    const char* setting = std::getenv("QUILO_LOCK_WAIT");
    if (setting == nullptr || *setting == '\0') return kDefaultWaitSeconds;
    const std::string digits(setting);
    if (digits.size() > 6 || digits.find_first_not_of("0123456789") != std::string::npos) return kDefaultWaitSeconds;
    const int seconds = std::atoi(digits.c_str());
    return seconds > kLongestWaitSeconds ? kLongestWaitSeconds : seconds;
}

int LockFileBeside(std::string_view target, FileLock& lock, void (*on_wait)()) {
    UnlockFile(lock);
    lock.host_path = LockPathFor(target);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(LockWaitSeconds());
    bool told = false;
    for (;;) {
        int handle = -1;
        if (int error = OpenLockFile(lock.host_path, handle); error != kDosOk) {
            if (error != kDosLockRefused) lock.host_path.clear();
            return error;
        }
        if (flock(handle, LOCK_EX | LOCK_NB) != 0) {
            if (!told) {
                if (on_wait != nullptr) on_wait();
                else SayWaiting(target);
            }
            told = true;
            if (!LockedBefore(handle, deadline)) {
                GateClose(handle);
                return kDosLockTimeout;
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
