/*
 * Judges a symbolic link by its owner and by the mode and owner of the directory holding it.
 */
#include "platform/files/link_rule.h"

#include <sys/stat.h>
#include <unistd.h>

#include "platform/files/dos_error.h"
#include "platform/files/files.h"

bool LinkMayBeFollowed(const std::string& host_path) {
    struct stat link {};
    if (lstat(host_path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return true;
    struct stat directory {};
    // Without the directory's mode and owner the rule cannot be checked, so the link is refused.
    if (stat(HostDirectoryOf(host_path).c_str(), &directory) != 0) return false;
    // Both bits are needed: 1777 counts as shared, 0777 and 1770 do not.
    const bool shared = (directory.st_mode & S_ISVTX) != 0 && (directory.st_mode & S_IWOTH) != 0;
    return !shared || link.st_uid == geteuid() || link.st_uid == directory.st_uid;
}

bool PathLinkMayBeFollowed(std::string_view path) { return LinkMayBeFollowed(ResolvePath(path)); }
