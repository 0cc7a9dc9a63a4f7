// Symbolic links in shared directories. In a directory that is sticky and writable by all
// (/tmp, a shared mail directory), anyone can plant a link under a name a program is about to
// write or read; the kernel's protected-symlinks rule refuses to follow such a link unless it
// belongs to the follower or to the directory's owner. The file layer keeps that rule itself,
// so that it holds where the sysctl is off too.
#pragma once

#include <string>
#include <string_view>

// False when host_path is a symbolic link that the rule does not follow: it lies in a sticky,
// world-writable directory and belongs neither to this process's user nor to the directory's
// owner. True for every other entry, a missing one included.
bool LinkMayBeFollowed(const std::string& host_path);

// The same for a DOS path, resolved as every path is.
bool PathLinkMayBeFollowed(std::string_view path);
