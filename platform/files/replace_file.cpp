// Files made beside another. Map of this file:
//   names      the unguessable name, and the names that ended runs left
//   pending    the run's table of files to erase at its end, kept safe for signal handlers
//   create     the exclusive create with the target's permissions, owner and group
//   commit     the rename over the target, and the erase
#include "platform/files/replace_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iterator>
#include <set>
#include <utility>
#include <vector>

#include "platform/files/dos_error.h"
#include "platform/files/file_gate.h"
#include "platform/files/files.h"
#include "platform/files/link_rule.h"
#include "platform/process/end_signals.h"
#include "platform/process/runtime.h"

namespace {

// ---- names ------------------------------------------------------------------------------

std::string DirectoryOf(const std::string& host_path) {
    std::size_t slash = host_path.rfind('/');
    if (slash == std::string::npos) return "";
    return host_path.substr(0, slash + 1);
}

constexpr std::string_view kRunFilePrefix = ".quilo-";
constexpr std::string_view kRunFileSuffix = ".tmp";
constexpr std::size_t kRandomDigits = 16;

// 64 bits from the kernel's random source, as 16 hex digits: a name that another user cannot
// make ahead of this run. Where the source gives nothing, the clock and the address of a stack
// value stand in; the exclusive create still keeps every such name safe.
std::string RandomDigits() {
    unsigned char bytes[kRandomDigits / 2] = {};
    if (getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
        const auto stand_in = static_cast<unsigned long long>(time(nullptr)) ^
                              reinterpret_cast<std::uintptr_t>(&bytes) ^ static_cast<unsigned long long>(clock());
        std::memcpy(bytes, &stand_in, sizeof bytes);
    }
    constexpr char kHex[] = "0123456789abcdef";
    std::string digits;
    for (unsigned char byte : bytes) {
        digits += kHex[byte >> 4];
        digits += kHex[byte & 15];
    }
    return digits;
}

// The process that made a file named ".quilo-" PID "-" N ".tmp", N the random digits of this
// version or the decimal count of older ones; false for any other name.
bool RunFileProcess(std::string_view name, pid_t& pid) {
    if (name.size() <= kRunFilePrefix.size() + kRunFileSuffix.size() ||
        name.substr(0, kRunFilePrefix.size()) != kRunFilePrefix ||
        name.substr(name.size() - kRunFileSuffix.size()) != kRunFileSuffix)
        return false;
    std::string_view middle =
        name.substr(kRunFilePrefix.size(), name.size() - kRunFilePrefix.size() - kRunFileSuffix.size());
    std::size_t dash = middle.find('-');
    if (dash == 0 || dash == std::string_view::npos || dash + 1 == middle.size()) return false;
    auto digits = [](std::string_view part) {
        return part.size() <= 9 && part.find_first_not_of("0123456789") == std::string_view::npos;
    };
    auto random = [](std::string_view part) {
        return part.size() == kRandomDigits && part.find_first_not_of("0123456789abcdef") == std::string_view::npos;
    };
    const std::string_view count = middle.substr(dash + 1);
    if (!digits(middle.substr(0, dash)) || !(digits(count) || random(count))) return false;
    pid = static_cast<pid_t>(std::atol(std::string(middle.substr(0, dash)).c_str()));
    return pid > 0;
}

// Removes the temporary files of runs whose process is gone (a kill, a crash, a power cut
// stopped them before their rename), once per directory in a run. A process that lives, if
// only under a reused number, keeps its files.
void RemoveFilesOfEndedRuns(const std::string& directory) {
    // Never destroyed: the end-of-program commit may come after static destructors.
    static auto* swept = new std::set<std::string>;
    if (!swept->insert(directory).second) return;
    DIR* entries = opendir(directory.empty() ? "." : directory.c_str());
    if (entries == nullptr) return;
    std::vector<std::string> ended;
    while (dirent* entry = readdir(entries)) {
        pid_t pid = 0;
        if (!RunFileProcess(entry->d_name, pid) || pid == getpid()) continue;
        if (kill(pid, 0) == 0 || errno != ESRCH) continue;
        std::string path = directory + entry->d_name;
        struct stat info {};
        if (lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) ended.push_back(path);
    }
    closedir(entries);
    for (const std::string& path : ended) GateErase(path);
}

// ---- pending ----------------------------------------------------------------------------

// One entry per file made and not yet committed or erased. A signal handler reads the table:
// it holds plain bytes and flags, set in an order in which a half-made entry is never seen
// as one to erase.
struct PendingFile {
    volatile std::sig_atomic_t taken = 0;  // a record owns the entry
    volatile std::sig_atomic_t live = 0;   // its file is still to be erased
    char path[PATH_MAX] = {};
};
// More than any run keeps at once; a create beyond them fails as too many open files would.
PendingFile g_pending[64];

void ErasePendingFiles() {
    for (PendingFile& pending : g_pending) {
        if (!pending.live) continue;
        pending.live = 0;
        unlink(pending.path);
    }
}

int TakePendingEntry(const std::string& host_path) {
    if (host_path.size() >= PATH_MAX) return -1;
    SetEndSignalStep(EndStep::kFilesBeside, ErasePendingFiles);
    // The exit hooks may have run already (a file made by the end-of-program commit): the
    // hook goes back into the chain, which runs it after the hook that made the file.
    AddExitHook(ErasePendingFiles);
    for (int i = 0; i < static_cast<int>(std::size(g_pending)); ++i) {
        PendingFile& pending = g_pending[i];
        if (pending.taken) continue;
        pending.taken = 1;
        std::memcpy(pending.path, host_path.c_str(), host_path.size() + 1);
        pending.live = 1;
        return i;
    }
    return -1;
}

// The entry no longer names a file to erase; true when it still did.
bool ReleasePendingEntry(int index) {
    if (index < 0) return false;
    PendingFile& pending = g_pending[index];
    const bool was_live = pending.live != 0;
    pending.live = 0;
    pending.taken = 0;
    return was_live;
}

// ---- create -----------------------------------------------------------------------------

// The host path that a replacement of target really replaces: the case-insensitive match of
// target, and through a symbolic link that may be followed the file it names, so that the
// link survives. False for a link the rule does not follow.
bool ReplacedHostPath(std::string_view target, std::string& host) {
    host = ResolvePath(target);
    struct stat link_info {};
    if (lstat(host.c_str(), &link_info) != 0 || !S_ISLNK(link_info.st_mode)) return true;
    if (!LinkMayBeFollowed(host)) return false;
    char real[PATH_MAX];
    if (realpath(host.c_str(), real) != nullptr) host = real;
    return true;
}

// What the new file takes over from the target it replaces.
struct TargetFacts {
    bool exists = false;
    mode_t mode = 0666;  // the umask applies, as for any new file
    uid_t owner = 0;
    gid_t group = 0;
};

int LookAtTarget(const std::string& host, ReadOnlyTarget read_only, TargetFacts& facts) {
    struct stat info {};
    if (stat(host.c_str(), &info) != 0) return kDosOk;
    if (S_ISDIR(info.st_mode)) return kDosAccessDenied;
    // A read-only file cannot be created anew under DOS, so it is not replaced either.
    if ((info.st_mode & S_IWUSR) == 0 && read_only == ReadOnlyTarget::kRefused) return kDosAccessDenied;
    facts.exists = true;
    facts.mode = (info.st_mode & 07777) | S_IWUSR;
    facts.owner = info.st_uid;
    facts.group = info.st_gid;
    return kDosOk;
}

// The owner and group first, as a change of owner clears the set-id bits; then the
// permissions of the old file, past the umask. A new target keeps the umask's.
int TakeOverTarget(int handle, const TargetFacts& facts) {
    if (!facts.exists) return kDosOk;
    if (GateOwn(handle, facts.owner, facts.group) != 0) return kDosOwnerNotKept;
    if (fchmod(handle, facts.mode) != 0) return DosErrorOf(errno, HostAction::kOther, std::string());
    return kDosOk;
}

// The exclusive create under a fresh name, a new one on a collision. Never through a link:
// O_EXCL refuses any entry of that name, O_NOFOLLOW says so twice.
int CreateUnguessable(const std::string& directory, const TargetFacts& facts, FileBeside& file) {
    const mode_t first_mode = facts.exists ? 0600 : 0666;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = directory + std::string(kRunFilePrefix) + std::to_string(getpid()) + "-" +
                                 RandomDigits() + std::string(kRunFileSuffix);
        const int handle = GateOpen(name, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW, first_mode);
        if (handle < 0) {
            if (errno == EEXIST) continue;
            return DosErrorOf(errno, HostAction::kOpen, name);
        }
        file.file.handle = handle;
        file.host_path = name;
        file.pending = TakePendingEntry(name);
        if (file.pending < 0) {
            EraseFileBeside(file);
            return kDosTooManyOpenFiles;
        }
        return kDosOk;
    }
    return kDosAccessDenied;
}

}  // namespace

FileBeside::FileBeside(FileBeside&& other) noexcept
    : file(std::move(other.file)),
      host_path(std::move(other.host_path)),
      target(std::move(other.target)),
      pending(std::exchange(other.pending, -1)) {}

FileBeside& FileBeside::operator=(FileBeside&& other) noexcept {
    if (this != &other) {
        EraseFileBeside(*this);
        file = std::move(other.file);
        host_path = std::move(other.host_path);
        target = std::move(other.target);
        pending = std::exchange(other.pending, -1);
    }
    return *this;
}

FileBeside::~FileBeside() { EraseFileBeside(*this); }

int CreateFileBeside(std::string_view target, FileBeside& file, ReadOnlyTarget read_only) {
    EraseFileBeside(file);
    std::string host;
    if (!ReplacedHostPath(target, host)) return kDosLinkRefused;
    TargetFacts facts;
    if (int refused = LookAtTarget(host, read_only, facts); refused != kDosOk) return refused;
    const std::string directory = DirectoryOf(host);
    RemoveFilesOfEndedRuns(directory);
    if (int error = CreateUnguessable(directory, facts, file); error != kDosOk) return error;
    if (int error = TakeOverTarget(file.file.handle, facts); error != kDosOk) {
        EraseFileBeside(file);
        return error;
    }
    file.target = host;
    return kDosOk;
}

int HandleOfFileBeside(FileBeside& file, DosFile& handle) {
    DosClose(handle);
    if (file.file.handle < 0) return kDosFileNotOpen;
    handle.handle = fcntl(file.file.handle, F_DUPFD_CLOEXEC, 0);
    if (handle.handle < 0) return DosErrorOf(errno, HostAction::kOpen, file.host_path);
    return kDosOk;
}

int TextCreateBeside(FileBeside& file, TextFile& text, std::size_t buffer_size) {
    DosFile own;
    if (int error = HandleOfFileBeside(file, own); error != kDosOk) return error;
    return TextWriteOn(std::move(own), text, buffer_size);
}

// ---- commit -----------------------------------------------------------------------------

namespace {

// Whether the name still stands for the file this run made: in a directory where others
// may rename entries, another file could have taken it meanwhile.
bool StillNamed(const FileBeside& file) {
    struct stat open_file {}, named {};
    return fstat(file.file.handle, &open_file) == 0 && lstat(file.host_path.c_str(), &named) == 0 &&
           open_file.st_dev == named.st_dev && open_file.st_ino == named.st_ino;
}

}  // namespace

int CommitFileBeside(FileBeside& file, bool durable) {
    if (file.file.handle < 0 || file.pending < 0) return kDosFileNotOpen;
    // The new contents must be on the disk before they take the old file's place.
    if (durable && GateSync(file.file.handle) != 0) {
        const int error = DosErrorOf(errno, HostAction::kWrite, file.host_path);
        EraseFileBeside(file);
        return error;
    }
    if (!StillNamed(file)) {
        // What holds the name now is not this run's to erase.
        ReleasePendingEntry(file.pending);
        file.pending = -1;
        DosClose(file.file);
        return kDosAccessDenied;
    }
    if (int error = DosClose(file.file); error != kDosOk) {
        EraseFileBeside(file);
        return error;
    }
    if (GateRenameReplacing(file.host_path, file.target) != 0) {
        const int error = DosErrorOf(errno, HostAction::kOther, file.target);
        EraseFileBeside(file);
        return error;
    }
    ReleasePendingEntry(file.pending);
    file.pending = -1;
    if (durable) DosSyncDirectoryOf(file.target);
    return kDosOk;
}

void EraseFileBeside(FileBeside& file) {
    if (file.file.handle >= 0) DosClose(file.file);
    if (ReleasePendingEntry(file.pending)) GateErase(file.host_path);
    file.pending = -1;
}
