/*
 * Makes the host's file calls for the layer above and can make a chosen one fail on purpose. Each
 * gate function first asks FaultFor, which numbers the call within its kind and looks for a fault
 * set for that number; without one the real call goes ahead. Results follow the host calls: -1
 * with errno set on failure. The faults and counters live in one FaultSwitch, built from the
 * environment on first use, and its totals are written at exit when a count path is given.
 */
#include "platform/files/file_gate.h"

#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace {

// ---- The fault switch ------------------------------------------------------------------

enum GateOp { kOpenOp, kCreateOp, kReadOp, kWriteOp, kCloseOp, kRenameOp, kEraseOp, kLinkOp, kSyncOp, kOwnOp, kReserveOp, kOpCount };

// Indexed by GateOp, so the order must match the enum. These words are what a fault setting names
// and what the count file lists.
constexpr const char* kOpNames[kOpCount] = {"open",  "create", "read", "write", "close",
                                            "rename", "erase", "link", "sync", "own", "reserve"};

// The host error that the file layer turns into each DOS number; kill is a crash instead.
struct FaultError {
    int dos_error;
    int host_errno;
};
// The number a caller ends up with still depends on its action in DosErrorOf: EIO gives 100 for a
// read, 101 for a write and 5 for an open.
constexpr FaultError kFaultErrors[] = {
    {2, ENOENT}, {3, ENOTDIR}, {4, EMFILE}, {5, EACCES}, {17, EXDEV}, {100, EIO}, {101, ENOSPC},
};
constexpr int kKill = -1;
constexpr int kStop = -2;

struct Fault {
    GateOp op;
    long call;       // 1-based
    int host_errno;  // or kKill
};

struct FaultSwitch {
    std::vector<Fault> faults;
    std::string count_path;
    std::atomic<long> calls[kOpCount] = {};
};

// Takes one item of the form kind:call:what. "write:3:101" makes the third write fail with ENOSPC;
// "close:1:kill" ends the process at the first close. A DOS number without a row in kFaultErrors,
// such as 18, is refused. On false, fault may be half filled.
bool ParseFault(std::string_view item, Fault& fault) {
    std::size_t first = item.find(':');
    std::size_t second = first == std::string_view::npos ? first : item.find(':', first + 1);
    if (second == std::string_view::npos) return false;
    std::string_view op = item.substr(0, first);
    std::string call = std::string(item.substr(first + 1, second - first - 1));
    std::string what = std::string(item.substr(second + 1));
    int found = -1;
    for (int i = 0; i < kOpCount; ++i)
        if (op == kOpNames[i]) found = i;
    if (found < 0 || call.empty() || call.find_first_not_of("0123456789") != std::string::npos) return false;
    fault.op = static_cast<GateOp>(found);
    fault.call = std::atol(call.c_str());
    if (fault.call < 1) return false;
    if (what == "kill" || what == "stop") {
        fault.host_errno = what == "kill" ? kKill : kStop;
        return true;
    }
    if (what.empty() || what.find_first_not_of("0123456789") != std::string::npos) return false;
    int dos_error = std::atoi(what.c_str());
    for (const FaultError& error : kFaultErrors) {
        if (error.dos_error == dos_error) {
            fault.host_errno = error.host_errno;
            return true;
        }
    }
    return false;
}

void WriteCounts();

FaultSwitch& Switch() {
    static FaultSwitch* state = [] {
        auto* made = new FaultSwitch;
        if (const char* setting = std::getenv("QUILO_FAULT"); setting != nullptr && *setting != '\0') {
            std::string_view rest(setting);
            for (;;) {
                std::size_t comma = rest.find(',');
                Fault fault{};
                // With no comma left, substr takes all the rest. A trailing comma leaves an empty
                // item, which cannot be parsed and ends the program with 125, past the exit hooks.
                if (!ParseFault(rest.substr(0, comma), fault)) {
                    std::string report = "QUILO_FAULT: cannot read \"" + std::string(setting) + "\"\n";
                    ssize_t ignored = write(STDERR_FILENO, report.data(), report.size());
                    (void)ignored;
                    _exit(125);
                }
                made->faults.push_back(fault);
                if (comma == std::string_view::npos) break;
                rest = rest.substr(comma + 1);
            }
        }
        if (const char* path = std::getenv("QUILO_FAULT_COUNT"); path != nullptr && *path != '\0') {
            made->count_path = path;
            std::atexit(WriteCounts);
        }
        // The programs this one starts run without the switch.
        unsetenv("QUILO_FAULT");
        unsetenv("QUILO_FAULT_COUNT");
        return made;
    }();
    return *state;
}

// Read before main, so that the totals are written after every end-of-program hook (the
// settings commit among them) and a child started early never sees the switch.
[[maybe_unused]] const bool kSwitchRead = (Switch(), true);

void WriteCounts() {
    FaultSwitch& state = Switch();
    std::string text;
    for (int i = 0; i < kOpCount; ++i)
        text += std::string(kOpNames[i]) + " " + std::to_string(state.calls[i].load()) + "\n";
    // Calls open, write and close directly: through the gate they would be counted and could meet
    // a fault themselves.
    int handle = open(state.count_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (handle < 0) return;
    ssize_t ignored = write(handle, text.data(), text.size());
    (void)ignored;
    close(handle);
}

// Counts the call; 0 to go on, or the host error the call must fail with. Never returns
// for a kill; a stop returns 0 once the process is continued.
int FaultFor(GateOp op) {
    FaultSwitch& state = Switch();
    // fetch_add gives the count before this call, hence the + 1. Being atomic, it hands each of
    // several threads its own number, so one fault strikes one call.
    long call = state.calls[op].fetch_add(1) + 1;
    for (const Fault& fault : state.faults) {
        if (fault.op != op || fault.call != call) continue;
        if (fault.host_errno == kKill) {
            kill(getpid(), SIGKILL);
            for (;;) pause();
        }
        if (fault.host_errno == kStop) {
            kill(getpid(), SIGSTOP);
            return 0;
        }
        return fault.host_errno;
    }
    return 0;
}

int Fail(int host_errno) {
    errno = host_errno;
    return -1;
}

// ---- The host calls ---------------------------------------------------------------------

ssize_t WriteOnce(int handle, const void* buffer, std::size_t count) {
    ssize_t done;
    do {
        // EINTR comes back only when nothing was written, so the repeat cannot write bytes twice.
        // A short count is returned as it is, and the caller writes the rest.
        done = write(handle, buffer, count);
    } while (done < 0 && errno == EINTR);
    return done;
}

}  // namespace

int GateOpen(const std::string& host_path, int flags, mode_t mode) {
    // A call with O_CREAT counts as create even when the file already exists; the others count as
    // open.
    if (int error = FaultFor((flags & O_CREAT) ? kCreateOp : kOpenOp)) return Fail(error);
    int handle;
    do {
        handle = open(host_path.c_str(), flags | O_CLOEXEC, mode);
    } while (handle < 0 && errno == EINTR);
    return handle;
}

ssize_t GateRead(int handle, void* buffer, std::size_t count) {
    if (int error = FaultFor(kReadOp)) return Fail(error);
    ssize_t done;
    do {
        done = read(handle, buffer, count);
    } while (done < 0 && errno == EINTR);
    return done;
}

ssize_t GateReadAt(int handle, void* buffer, std::size_t count, off_t position) {
    if (int error = FaultFor(kReadOp)) return Fail(error);
    ssize_t done;
    do {
        done = pread(handle, buffer, count, position);
    } while (done < 0 && errno == EINTR);
    return done;
}

ssize_t GateWrite(int handle, const void* buffer, std::size_t count) {
    if (int error = FaultFor(kWriteOp)) {
        // A full disk takes what still fits before it refuses the rest.
        if (error == ENOSPC && count / 2 > 0) WriteOnce(handle, buffer, count / 2);
        return Fail(error);
    }
    return WriteOnce(handle, buffer, count);
}

ssize_t GateWriteAt(int handle, const void* buffer, std::size_t count, off_t position) {
    // Writes at the given position without moving the handle's own offset. With a count of 1000, a
    // simulated full disk puts up to 500 bytes there and then fails.
    auto once = [&](std::size_t part) {
        ssize_t done;
        do {
            done = pwrite(handle, buffer, part, position);
        } while (done < 0 && errno == EINTR);
        return done;
    };
    if (int error = FaultFor(kWriteOp)) {
        if (error == ENOSPC && count / 2 > 0) once(count / 2);
        return Fail(error);
    }
    return once(count);
}

int GateClose(int handle) {
    // The handle is closed even when a failure is simulated, or each such fault would leave it
    // open.
    int error = FaultFor(kCloseOp);
    // A close interrupted by a signal has still released the handle on Linux: never retry.
    int result = close(handle);
    if (error) return Fail(error);
    return result;
}

// A file system without an atomic no-replace rename gets link + unlink, which fails just as
// well on an existing target. Only where neither exists is the target tested first.
int GateRename(const std::string& from, const std::string& to) {
    if (int error = FaultFor(kRenameOp)) return Fail(error);
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    // These three mean that a rename without replacing is not on offer here; another error, such
    // as EEXIST for an existing target, is the answer itself.
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return -1;

    struct stat source;
    if (lstat(from.c_str(), &source) != 0) return -1;
    if (!S_ISDIR(source.st_mode)) {
        if (link(from.c_str(), to.c_str()) == 0) {
            if (unlink(from.c_str()) == 0) return 0;
            // Undoes the link so that the file does not keep both names. The errno of the failed
            // unlink is saved, since the second unlink may overwrite it.
            int saved = errno;
            unlink(to.c_str());
            errno = saved;
            return -1;
        }
        if (errno != EPERM && errno != ENOSYS && errno != ENOTSUP) return -1;
    }
    struct stat target;
    // lstat, so that a symbolic link counts as an existing target even when it points nowhere.
    if (lstat(to.c_str(), &target) == 0) {
        errno = EEXIST;
        return -1;
    }
    return rename(from.c_str(), to.c_str());
}

int GateRenameReplacing(const std::string& from, const std::string& to) {
    if (int error = FaultFor(kRenameOp)) return Fail(error);
    return rename(from.c_str(), to.c_str());
}

int GateLink(const std::string& from, const std::string& to) {
    if (int error = FaultFor(kLinkOp)) return Fail(error);
    // Through a symbolic link, the file it names gets the second name.
    return linkat(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), AT_SYMLINK_FOLLOW);
}

int GateErase(const std::string& host_path) {
    if (int error = FaultFor(kEraseOp)) return Fail(error);
    return unlink(host_path.c_str());
}

int GateSync(int handle) {
    if (int error = FaultFor(kSyncOp)) return Fail(error);
    return fsync(handle);
}

int GateOwn(int handle, uid_t owner, gid_t group) {
    if (int error = FaultFor(kOwnOp)) return Fail(error);
    return fchown(handle, owner, group);
}

// Mode 0 also lengthens a shorter file to size, so its length then no longer tells how much was
// written.
int GateReserve(int handle, off_t size) {
    if (int error = FaultFor(kReserveOp)) return Fail(error);
    return fallocate(handle, 0, 0, size);
}

int GateSyncDirectory(const std::string& host_directory) {
    if (int error = FaultFor(kSyncOp)) return Fail(error);
    // Opened directly, so the whole call counts as one sync and no open.
    int handle = open(host_directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle < 0) return -1;
    int result = fsync(handle);
    // EINVAL and EROFS count as success: the file system has no sync to offer for a directory, or
    // cannot be written.
    if (result != 0 && (errno == EINVAL || errno == EROFS)) result = 0;
    int saved = errno;
    close(handle);
    errno = saved;
    return result;
}
