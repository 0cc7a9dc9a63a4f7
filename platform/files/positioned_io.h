// Reads and writes at a given position of a file, for reading or filling one file from
// several threads at once: each takes its own part, and the file's position is left as it is.
#pragma once

#include <cstdint>

#include "platform/files/untyped_file.h"

// Reads up to count bytes from position on; done gets how many (fewer only at the end).
// 0, or the DOS error (100 for a failed read).
int DosReadAt(DosFile& file, std::int64_t position, void* buffer, std::uint64_t count, std::uint64_t& done);
// 0, or the DOS error (101 for a full disk, a short write included).
int DosWriteAt(DosFile& file, std::int64_t position, const void* buffer, std::uint64_t count);
// Gives the file room for size bytes at once (its size becomes at least size), so that the
// writes that then fill it from several threads find their room made. 0, or the DOS error
// (101 for a full disk); a file system that cannot make room ahead is no error.
int DosReserveSize(DosFile& file, std::uint64_t size);
// Starts putting the bytes written from position on (count of them) on the disk, without
// waiting for it, so that a later DosSync of the file waits for less. Only a hint: a failure
// here is one that the sync reports.
void DosStartWriting(DosFile& file, std::int64_t position, std::uint64_t count);
