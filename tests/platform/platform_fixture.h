// What the host-layer tests share: a temporary directory to work in, and a way to stand in it.
#pragma once

#include <fcntl.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/files/find.h"
#include "tests/support/program_run.h"

// Makes dir the current directory for the lifetime of the value.
class ScopedCurrentDirectory {
public:
    explicit ScopedCurrentDirectory(const std::string& dir) : saved_(std::filesystem::current_path()) {
        std::filesystem::current_path(dir);
    }
    ~ScopedCurrentDirectory() { std::filesystem::current_path(saved_); }
    ScopedCurrentDirectory(const ScopedCurrentDirectory&) = delete;
    ScopedCurrentDirectory& operator=(const ScopedCurrentDirectory&) = delete;

private:
    std::filesystem::path saved_;
};

// Takes every write bit away, as a read-only DOS file has none.
inline void MakeReadOnly(const std::string& path) {
    std::filesystem::permissions(path, std::filesystem::perms::owner_write | std::filesystem::perms::group_write |
                                           std::filesystem::perms::others_write,
                                 std::filesystem::perm_options::remove);
}

// All names of a search, in the order it returns them.
inline std::vector<std::string> SearchAll(const std::string& pattern, std::uint8_t mask, int* first_result = nullptr) {
    std::vector<std::string> names;
    SearchRec rec;
    int result = FindFirst(pattern, mask, rec);
    if (first_result != nullptr) *first_result = result;
    while (result == 0) {
        names.push_back(rec.name.Str());
        result = FindNext(rec);
    }
    return names;
}

// The descriptors the process holds open, counted without opening one.
inline int OpenDescriptors() {
    int open = 0;
    for (int handle = 0; handle < 4096; ++handle)
        if (fcntl(handle, F_GETFD) != -1) ++open;
    return open;
}
