// Writes at a given position of a file, for filling one file from several threads at once:
// each writes its own part, and the file's position is left as it is.
#pragma once

#include <cstdint>

#include "platform/files.h"

// 0, or the DOS error (101 for a full disk, a short write included).
int DosWriteAt(DosFile& file, std::int64_t position, const void* buffer, std::uint64_t count);
