/*
 * Splits a path right after its last separator: C:\TAG\A.TAG has directory length 7, so its name
 * starts at character 8.
 */
#include "picker/tagline_path.h"

namespace {

int DirectoryLength(const Text& path) {
    for (int i = static_cast<int>(path.size()); i > 0; --i) {
        char c = path[static_cast<std::size_t>(i - 1)];
        if (c == '/' || c == '\\' || c == ':') return i;
    }
    return 0;
}

}  // namespace

Text DirectoryPart(const Text& path) { return Copy(path, 1, DirectoryLength(path)); }

Text FileNamePart(const Text& path) {
    return Copy(path, DirectoryLength(path) + 1, 255);
}
