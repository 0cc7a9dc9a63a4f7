/*
 * Gives a file a second name and then swaps a new file in under the old one, through the gate
 * calls. DosKeepBackup has to run first, while path still names the old contents;
 * DosRenameReplacing then takes the name over. Both resolve their DOS paths first and turn errno
 * into a DOS number.
 */
#include "platform/files/backup_name.h"

#include <fcntl.h>

#include <cerrno>
#include <string>

#include "platform/files/dos_error.h"
#include "platform/files/file_gate.h"
#include "platform/files/files.h"

namespace {

// The copy for file systems without links (FAT, some network mounts): written whole and
// synced before it counts, and removed again when any step fails.
int CopyDurably(const std::string& from, const std::string& to) {
    int source = GateOpen(from, O_RDONLY);
    if (source < 0) return DosErrorOf(errno, HostAction::kOpen, from);
    // O_EXCL makes an existing backup fail with EEXIST, reported as 5, and that return comes
    // before the GateErase below, so a file that was already there is not removed.
    int target = GateOpen(to, O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (target < 0) {
        int error = DosErrorOf(errno, HostAction::kOpen, to);
        GateClose(source);
        return error;
    }
    int error = kDosOk;
    char buffer[65536];
    for (;;) {
        ssize_t done = GateRead(source, buffer, sizeof buffer);
        if (done < 0) {
            error = DosErrorOf(errno, HostAction::kRead, from);
            break;
        }
        if (done == 0) break;
        // A write may take fewer bytes than asked: after 4096 of 65536, the next one starts at
        // buffer + 4096 with 61440 left.
        for (ssize_t written = 0; written < done && error == kDosOk;) {
            ssize_t step = GateWrite(target, buffer + written, static_cast<std::size_t>(done - written));
            if (step < 0) error = DosErrorOf(errno, HostAction::kWrite, to);
            else written += step;
        }
        if (error != kDosOk) break;
    }
    if (error == kDosOk && GateSync(target) != 0) error = DosErrorOf(errno, HostAction::kWrite, to);
    // The target is closed whatever came before, but a failed close counts only when no earlier
    // error is held.
    if (GateClose(target) != 0 && error == kDosOk) error = DosErrorOf(errno, HostAction::kWrite, to);
    GateClose(source);
    if (error != kDosOk) GateErase(to);
    return error;
}

}  // namespace

int DosKeepBackup(std::string_view path, std::string_view backup) {
    std::string from = ResolvePath(path);
    std::string to = ResolvePath(backup);
    if (GateLink(from, to) == 0) return kDosOk;
    // A file system without links, or a symbolic link to a file on another one.
    if (errno == EPERM || errno == ENOTSUP || errno == EMLINK || errno == EXDEV) return CopyDurably(from, to);
    return DosErrorOf(errno, HostAction::kOther, to);
}

int DosRenameReplacing(std::string_view from, std::string_view to) {
    std::string host_from = ResolvePath(from);
    std::string host_to = ResolvePath(to);
    if (GateRenameReplacing(host_from, host_to) == 0) return kDosOk;
    return DosErrorOf(errno, HostAction::kOther, host_to);
}
