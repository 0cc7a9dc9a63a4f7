/*
 * Keeps the old contents of a file under a second name, then lets a new file take over the first.
 * The backup is normally a hard link, so no data is copied: both names share one file until
 * DosRenameReplacing points the original name elsewhere. Writing into the original in place
 * instead would change the backup too.
 */
#include "platform/backup_name.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/dos_error.h"
#include "platform/files.h"

namespace {

// The copy for file systems without links (FAT, some network mounts): written whole and
// synced before it counts, and removed again when any step fails.
int CopyDurably(const std::string& from, const std::string& to) {
    int source = open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (source < 0) return DosErrorOf(errno, HostAction::kOpen, from);
    // O_EXCL refuses an existing target, as link does, so both ways treat an old backup alike.
    int target = open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (target < 0) {
        // The error is taken before close, which may overwrite errno.
        int error = DosErrorOf(errno, HostAction::kOpen, to);
        close(source);
        return error;
    }
    int error = kDosOk;
    char buffer[65536];
    for (;;) {
        ssize_t done = read(source, buffer, sizeof buffer);
        if (done < 0 && errno == EINTR) continue;
        if (done < 0) {
            error = DosErrorOf(errno, HostAction::kRead, from);
            break;
        }
        if (done == 0) break;
        // A write may take less than asked: if 40000 of 65536 bytes go out, the next starts at
        // 40000 with 25536 left.
        for (ssize_t written = 0; written < done && error == kDosOk;) {
            ssize_t step = write(target, buffer + written, static_cast<std::size_t>(done - written));
            if (step < 0 && errno == EINTR) continue;
            if (step < 0) error = DosErrorOf(errno, HostAction::kWrite, to);
            else written += step;
        }
        if (error != kDosOk) break;
    }
    if (error == kDosOk && fsync(target) != 0) error = DosErrorOf(errno, HostAction::kWrite, to);
    // The target is closed whatever happened before, but its failure counts only when no earlier
    // error is there to report.
    if (close(target) != 0 && error == kDosOk) error = DosErrorOf(errno, HostAction::kWrite, to);
    close(source);
    // Reached only after this call created the target, so an older file is never removed.
    if (error != kDosOk) unlink(to.c_str());
    return error;
}

}  // namespace

int DosKeepBackup(std::string_view path, std::string_view backup) {
    std::string from = ResolvePath(path);
    std::string to = ResolvePath(backup);
    if (link(from.c_str(), to.c_str()) == 0) return kDosOk;
    if (errno == EPERM || errno == ENOTSUP || errno == EMLINK) return CopyDurably(from, to);
    return DosErrorOf(errno, HostAction::kOther, to);
}

int DosRenameReplacing(std::string_view from, std::string_view to) {
    std::string host_from = ResolvePath(from);
    std::string host_to = ResolvePath(to);
    if (rename(host_from.c_str(), host_to.c_str()) == 0) return kDosOk;
    return DosErrorOf(errno, HostAction::kOther, host_to);
}
