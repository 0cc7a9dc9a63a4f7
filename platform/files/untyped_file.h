// Files of bytes (untyped files) on the host.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/files/files.h"

enum class FileMode { kRead, kWrite, kReadWrite };

// Owns its handle: a file still open when its record goes is closed then (what it wrote is
// on the host already). One record per handle: it moves, it is never copied.
struct DosFile {
    int handle = -1;

    DosFile() = default;
    DosFile(const DosFile&) = delete;
    DosFile& operator=(const DosFile&) = delete;
    DosFile(DosFile&& other) noexcept : handle(other.handle) { other.handle = -1; }
    DosFile& operator=(DosFile&& other) noexcept;
    ~DosFile();
};

int DosOpen(std::string_view path, FileMode mode, DosFile& file);  // existing file
int DosCreate(std::string_view path, DosFile& file);               // created or truncated
int DosRead(DosFile& file, void* buffer, std::uint32_t count, std::uint32_t& done);
int DosWrite(DosFile& file, const void* buffer, std::uint32_t count);  // short write = 101
int DosSeek(DosFile& file, std::int64_t position);
int DosSize(DosFile& file, std::int64_t& size);
int DosTruncate(DosFile& file);  // cuts the file at the current position
int DosSync(DosFile& file);      // makes the written bytes durable
int DosClose(DosFile& file);
