// The one door through which the file services reach the host: every open, create, read,
// write, close, rename, link, sync, erase and reservation of room of the file layer goes
// through these calls, so that a test switch can make any of them fail in one place.
//
// Results follow the host: -1 (or a negative count) with errno set on failure.
//
// The switch is inert unless the environment names it when the program starts:
//
//   QUILO_FAULT=op:N:what[,op:N:what...]
//     op    open (an existing file), create, read, write, close, rename (replacing or not),
//           erase, link (a second name), sync (a file's or a directory's data to the disk),
//           own (a new file given the owner and group of the one it replaces),
//           reserve (a file's room made on the disk before its bytes are written)
//     N     the N-th call of that op in the run, counted from 1
//     what  a DOS error number the call then fails with: 2, 3, 4, 5, 17, 100 or 101 (the
//           host error that the file layer turns into that number); or "kill", which ends the
//           process with SIGKILL right before the call, as a crash at that moment would; or
//           "stop", which stops the process with SIGSTOP right before the call and makes
//           the call as usual once it is continued (a test's barrier between two runs).
//   A full disk takes what fits: a write that fails with 101 lands the first half of its
//   bytes. A close that fails has released the handle all the same, as on Linux.
//
//   QUILO_FAULT_COUNT=path writes the number of calls of each op, one "op count" line each,
//   to path when the program ends (not after a kill).
//
// Both apply to the process that finds them, not to the programs it starts. A QUILO_FAULT
// that cannot be read ends the program at once with exit code 125.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>

int GateOpen(const std::string& host_path, int flags, mode_t mode = 0);  // create with O_CREAT
ssize_t GateRead(int handle, void* buffer, std::size_t count);
// A read at a position of its own, the file position left as it is. Counts as a read.
ssize_t GateReadAt(int handle, void* buffer, std::size_t count, off_t position);
ssize_t GateWrite(int handle, const void* buffer, std::size_t count);
// A write at a position of its own, the file position left as it is, so that several threads
// can fill one file at once. Counts as a write.
ssize_t GateWriteAt(int handle, const void* buffer, std::size_t count, off_t position);
int GateClose(int handle);
// Renames without ever replacing an existing target (EEXIST when there is one).
int GateRename(const std::string& from, const std::string& to);
// Renames in one step, replacing an existing target.
int GateRenameReplacing(const std::string& from, const std::string& to);
// Gives the file a second name, which must not exist (through a symbolic link: the file the
// link names).
int GateLink(const std::string& from, const std::string& to);
int GateErase(const std::string& host_path);
// Makes an open file's written data durable.
int GateSync(int handle);
// Gives an open file an owner and a group.
int GateOwn(int handle, uid_t owner, gid_t group);
// Makes room on the disk for the first size bytes of an open file, as writing them would.
int GateReserve(int handle, off_t size);
// Makes a rename or create in the directory durable; a file system that cannot sync a
// directory has nothing more to make durable and counts as success.
int GateSyncDirectory(const std::string& host_directory);
