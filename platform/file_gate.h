// The one door through which the file services reach the host: every open, create, read,
// write, close, rename and erase of the DOS file layer goes through these calls, so that a
// test switch can make any of them fail in one place.
//
// Results follow the host: -1 (or a negative count) with errno set on failure.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>

int GateOpen(const std::string& host_path, int flags, mode_t mode = 0);
ssize_t GateRead(int handle, void* buffer, std::size_t count);
ssize_t GateWrite(int handle, const void* buffer, std::size_t count);
int GateClose(int handle);
// Renames without ever replacing an existing target (EEXIST when there is one).
int GateRename(const std::string& from, const std::string& to);
int GateErase(const std::string& host_path);
