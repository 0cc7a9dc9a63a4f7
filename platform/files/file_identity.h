// Which file a name stands for: two names, links or hard links of one file give the same
// identity, so that a program can tell that an output would be one of its inputs.
#pragma once

#include <cstdint>
#include <string_view>

struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
};

inline bool operator==(const FileIdentity& a, const FileIdentity& b) {
    return a.device == b.device && a.inode == b.inode;
}

// The identity of the file that path names (resolved like every DOS path; a symbolic link
// is followed to what it names). 0, or the DOS error: 2 or 3 when nothing is there.
int DosFileIdentity(std::string_view path, FileIdentity& identity);
