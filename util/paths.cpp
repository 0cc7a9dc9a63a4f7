/*
 * Takes DOS paths apart, builds new ones and tests whether a file can be opened. SplitPath is the
 * base of NameExtOf and the extension change. The two Whole functions build their result in a
 * std::string and pass it through AssignWhole, so a path too long for a Text is refused, not cut.
 */
#include "util/paths.h"

#include <cstdint>
#include <string>

#include "platform/files/files.h"
#include "platform/files/untyped_file.h"
#include "platform/process/host.h"
#include "util/transforms.h"

namespace {

bool IsDirectoryEnd(char c) { return c == '\\' || c == '/' || c == ':'; }

}  // namespace

PathParts SplitPath(const Text& path) {
    std::string_view whole = path.View();
    std::size_t name_start = 0;
    for (std::size_t i = whole.size(); i > 0; --i) {
        if (IsDirectoryEnd(whole[i - 1])) {
            name_start = i;
            break;
        }
    }
    // The search ends at name_start, so a dot in a directory does not count: "C:\A.B\FILE" has an
    // empty extension. The last dot wins and stays with the extension: "A.B.C" gives "A.B" and
    // ".C".
    std::size_t dot = whole.size();
    for (std::size_t i = whole.size(); i > name_start; --i) {
        if (whole[i - 1] == '.') {
            dot = i - 1;
            break;
        }
    }
    PathParts parts;
    parts.directory = whole.substr(0, name_start);
    parts.name = whole.substr(name_start, dot - name_start);
    parts.extension = whole.substr(dot);
    return parts;
}

Text NameExtOf(const Text& path) {
    PathParts parts = SplitPath(path);
    return parts.name + parts.extension;
}

namespace {

// The whole of ChangeExtWhole's result, however long.
std::string ChangedExtension(const Text& path, const Text& ext) {
    PathParts parts = SplitPath(path);
    std::string extension = RemoveSpaces(ext).Str();
    // An empty ext still gets its dot: the result then ends in ".".
    if (extension.empty() || extension[0] != '.') extension.insert(0, 1, '.');
    return parts.directory.Str() + parts.name.Str() + extension;
}

// On false, result keeps its old value.
bool AssignWhole(std::string_view whole, Text& result) {
    if (whole.size() > Text::kMax) return false;
    result = whole;
    return true;
}

}  // namespace

bool ChangeExtWhole(const Text& path, const Text& ext, Text& result) {
    return AssignWhole(ChangedExtension(path, ext), result);
}

bool JoinPathWhole(std::string_view directory, std::string_view name, Text& result) {
    // No separator is put in between: directory must bring its own.
    return AssignWhole(std::string(directory) + std::string(name), result);
}

// False also for a file that is there but cannot be opened for reading.
bool FileExists(const Text& name) {
    if (name.empty()) return false;
    std::uint8_t attributes = 0;
    if (DosGetAttributes(name.View(), attributes) != kDosOk) return false;
    if (attributes & (kAttrDirectory | kAttrVolume)) return false;
    DosFile file;
    if (DosOpen(name.View(), FileMode::kRead, file) != kDosOk) return false;
    DosClose(file);
    return true;
}
