// Files of bytes: open, create, read, write, seek, size, truncate, sync, close.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files/dos_error.h"
#include "platform/files/file_gate.h"
#include "platform/files/files.h"
#include "platform/files/link_rule.h"
#include "platform/files/untyped_file.h"

namespace {

// DOS opens no directory as a file, and a read-only file not for writing (the superuser of
// the host would otherwise get through).
int RefuseByKind(const std::string& host_path, bool for_writing) {
    struct stat status;
    if (stat(host_path.c_str(), &status) != 0) return kDosOk;  // the open reports it
    if (S_ISDIR(status.st_mode)) return kDosAccessDenied;
    if (for_writing && S_ISREG(status.st_mode) && (status.st_mode & S_IWUSR) == 0) return kDosAccessDenied;
    return kDosOk;
}

// A file opened to be read must be a regular file: a device or a FIFO would give bytes
// without end or make the read wait for ever. Opening does not wait (O_NONBLOCK), so that a
// FIFO without a writer is refused at once too.
int RefuseUnlessRegular(int handle) {
    struct stat status;
    if (fstat(handle, &status) != 0) return DosErrorOf(errno, HostAction::kOpen, std::string());
    if (!S_ISREG(status.st_mode)) return kDosAccessDenied;
    int flags = fcntl(handle, F_GETFL);
    if (flags < 0 || fcntl(handle, F_SETFL, flags & ~O_NONBLOCK) != 0)
        return DosErrorOf(errno, HostAction::kOpen, std::string());
    return kDosOk;
}

int OpenChecked(const std::string& host_path, int flags, bool for_writing, DosFile& file) {
    file.handle = -1;
    // Another user's link planted in a shared directory would lead the read or the write to a
    // file of its choice.
    if (!LinkMayBeFollowed(host_path)) return kDosLinkRefused;
    int refused = RefuseByKind(host_path, for_writing);
    if (refused != kDosOk) return refused;
    bool read_from = (flags & O_CREAT) == 0 && (flags & O_ACCMODE) != O_WRONLY;
    int handle = GateOpen(host_path, read_from ? flags | O_NONBLOCK : flags, 0666);
    if (handle < 0) return DosErrorOf(errno, HostAction::kOpen, host_path);
    if (read_from) {
        refused = RefuseUnlessRegular(handle);
        if (refused != kDosOk) {
            GateClose(handle);
            return refused;
        }
    }
    file.handle = handle;
    return kDosOk;
}

}  // namespace

int DosOpen(std::string_view path, FileMode mode, DosFile& file) {
    int flags = mode == FileMode::kRead ? O_RDONLY : mode == FileMode::kWrite ? O_WRONLY : O_RDWR;
    return OpenChecked(ResolvePath(path), flags, mode != FileMode::kRead, file);
}

int DosCreate(std::string_view path, DosFile& file) {
    return OpenChecked(ResolvePath(path), O_RDWR | O_CREAT | O_TRUNC, true, file);
}

int DosRead(DosFile& file, void* buffer, std::uint32_t count, std::uint32_t& done) {
    done = 0;
    if (file.handle < 0) return kDosFileNotOpen;
    auto* bytes = static_cast<char*>(buffer);
    while (done < count) {
        ssize_t got = GateRead(file.handle, bytes + done, count - done);
        if (got < 0) return DosErrorOf(errno, HostAction::kRead, std::string());
        if (got == 0) break;
        done += static_cast<std::uint32_t>(got);
    }
    return kDosOk;
}

int DosWrite(DosFile& file, const void* buffer, std::uint32_t count) {
    if (file.handle < 0) return kDosFileNotOpen;
    const auto* bytes = static_cast<const char*>(buffer);
    std::uint32_t done = 0;
    while (done < count) {
        ssize_t put = GateWrite(file.handle, bytes + done, count - done);
        if (put < 0) return DosErrorOf(errno, HostAction::kWrite, std::string());
        if (put == 0) return kDosWriteFault;
        done += static_cast<std::uint32_t>(put);
    }
    return kDosOk;
}

int DosSeek(DosFile& file, std::int64_t position) {
    if (file.handle < 0) return kDosFileNotOpen;
    if (position < 0 || lseek(file.handle, static_cast<off_t>(position), SEEK_SET) < 0) return kDosSeekError;
    return kDosOk;
}

int DosSize(DosFile& file, std::int64_t& size) {
    size = 0;
    if (file.handle < 0) return kDosFileNotOpen;
    struct stat status;
    if (fstat(file.handle, &status) != 0) return DosErrorOf(errno, HostAction::kRead, std::string());
    size = status.st_size;
    return kDosOk;
}

int DosTruncate(DosFile& file) {
    if (file.handle < 0) return kDosFileNotOpen;
    off_t position = lseek(file.handle, 0, SEEK_CUR);
    if (position < 0) return kDosSeekError;
    if (ftruncate(file.handle, position) != 0) return DosErrorOf(errno, HostAction::kWrite, std::string());
    return kDosOk;
}

int DosSync(DosFile& file) {
    if (file.handle < 0) return kDosFileNotOpen;
    // Pipes and special files have nothing to make durable.
    if (GateSync(file.handle) != 0 && errno != EINVAL && errno != EROFS) {
        return DosErrorOf(errno, HostAction::kWrite, std::string());
    }
    return kDosOk;
}

DosFile& DosFile::operator=(DosFile&& other) noexcept {
    if (this != &other) {
        DosClose(*this);
        handle = other.handle;
        other.handle = -1;
    }
    return *this;
}

DosFile::~DosFile() { DosClose(*this); }

int DosClose(DosFile& file) {
    if (file.handle < 0) return kDosFileNotOpen;
    int handle = file.handle;
    file.handle = -1;
    // An interrupted close has released the handle all the same.
    if (GateClose(handle) != 0 && errno != EINTR) return DosErrorOf(errno, HostAction::kWrite, std::string());
    return kDosOk;
}
