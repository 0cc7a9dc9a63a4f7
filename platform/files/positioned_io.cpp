/*
 * Moves a whole block at a given position by repeating partial reads or writes, and turns errno
 * into DOS error numbers. The calls share no state but the file: room is reserved before the
 * writes, and the write-out hint follows them.
 */
#include "platform/files/positioned_io.h"

#include <fcntl.h>
#include <sys/types.h>

#include <cerrno>
#include <string>

#include "platform/files/dos_error.h"
#include "platform/files/file_gate.h"

int DosReadAt(DosFile& file, std::int64_t position, void* buffer, std::uint64_t count, std::uint64_t& done) {
    done = 0;
    if (file.handle < 0) return kDosFileNotOpen;
    auto* bytes = static_cast<char*>(buffer);
    // With count 10 and a first read of 4, the next asks for 6 bytes at position + 4.
    while (done < count) {
        const ssize_t got = GateReadAt(file.handle, bytes + done, count - done,
                                       static_cast<off_t>(position + static_cast<std::int64_t>(done)));
        if (got < 0) return DosErrorOf(errno, HostAction::kRead, std::string());
        // The end of the file is still kDosOk; only done below count shows it.
        if (got == 0) break;
        done += static_cast<std::uint64_t>(got);
    }
    return kDosOk;
}

int DosWriteAt(DosFile& file, std::int64_t position, const void* buffer, std::uint64_t count) {
    if (file.handle < 0) return kDosFileNotOpen;
    const auto* bytes = static_cast<const char*>(buffer);
    std::uint64_t done = 0;
    while (done < count) {
        const ssize_t put = GateWriteAt(file.handle, bytes + done, count - done,
                                        static_cast<off_t>(position + static_cast<std::int64_t>(done)));
        if (put < 0) return DosErrorOf(errno, HostAction::kWrite, std::string());
        // Without this exit, a write that moves nothing would repeat forever.
        if (put == 0) return kDosWriteFault;
        done += static_cast<std::uint64_t>(put);
    }
    return kDosOk;
}

int DosReserveSize(DosFile& file, std::uint64_t size) {
    if (file.handle < 0) return kDosFileNotOpen;
    if (size == 0) return kDosOk;
    int result = 0;
    // A signal can interrupt the reservation, so it is asked for again.
    do {
        result = GateReserve(file.handle, static_cast<off_t>(size));
    } while (result != 0 && errno == EINTR);
    if (result == 0 || errno == EOPNOTSUPP || errno == ENOSYS) return kDosOk;
    return DosErrorOf(errno, HostAction::kWrite, std::string());
}

void DosStartWriting(DosFile& file, std::int64_t position, std::uint64_t count) {
    // To sync_file_range a count of 0 means through to the end of the file, not nothing.
    if (file.handle < 0 || count == 0) return;
    sync_file_range(file.handle, static_cast<off_t>(position), static_cast<off_t>(count), SYNC_FILE_RANGE_WRITE);
}
