// What kind of file a name stands for, so that a program can refuse a FIFO, a device or a
// directory by name where it needs a regular file.
#pragma once

#include <string_view>

enum class FileKind { kMissing, kRegular, kDirectory, kFifo, kSocket, kDevice };

// The kind of what path names (resolved like every DOS path, a symbolic link followed).
FileKind FileKindOf(std::string_view path);

// "a directory", "a FIFO", "a socket", "a device", "a regular file", "missing".
const char* FileKindText(FileKind kind);
