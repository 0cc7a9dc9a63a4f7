// A file's modification time in whole seconds, read and set: a mail reader that hands a
// file to an editor tells an edited file from an untouched one by that time.
#pragma once

#include <cstdint>
#include <string_view>

// 0 and the time in seconds since the epoch, or the DOS error.
int FileModifiedTime(std::string_view path, std::int64_t& seconds);
// Sets the modification time (the access time stays). 0 or the DOS error.
int SetFileModifiedTime(std::string_view path, std::int64_t seconds);
