/*
 * Fills a temporary file through the caller's callback and puts it in the place of path once it
 * has closed without error.
 */
#include "picker/replace_text_file.h"

#include <string>

#include "platform/replace_file.h"

bool ReplaceTextFile(const Text& path, const std::function<void(TextFile&)>& write_lines) {
    std::string temporary;
    if (CreateFileBeside(path.View(), temporary) != kDosOk) return false;
    TextFile file;
    if (TextCreate(temporary, file) != kDosOk) {
        DosErase(temporary);
        return false;
    }
    write_lines(file);
    // write_lines returns nothing, so this result is the only check before the old file is
    // replaced.
    if (TextClose(file) != kDosOk) {
        DosErase(temporary);
        return false;
    }
    return ReplaceFile(temporary, path.View()) == kDosOk;
}
