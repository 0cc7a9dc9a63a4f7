// Host errors turned into DOS error numbers. Only the file layer of platform/ uses this:
// errno never travels further up.
#pragma once

#include <string>

// What the failing call was doing; it decides the DOS number of the host's I/O errors.
enum class HostAction { kOpen, kRead, kWrite, kOther };

// The DOS number for a host errno. A missing entry (ENOENT) is "file not found" when the
// directory that should hold host_path exists and "path not found" otherwise.
int DosErrorOf(int host_errno, HostAction action, const std::string& host_path);

// The directory part of a host path ("." for a bare name), and whether it is a directory.
std::string HostDirectoryOf(const std::string& host_path);
bool HostDirectoryExists(const std::string& host_path);
