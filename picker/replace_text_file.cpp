/*
 * Writes the lines through a temporary beside path; a step that fails returns false at once, so
 * CommitFileBeside runs only after TextClose has succeeded.
 */
#include "picker/replace_text_file.h"

#include "platform/files/replace_file.h"

bool ReplaceTextFile(const Text& path, const std::function<void(TextFile&)>& write_lines) {
    FileBeside temporary;
    if (CreateFileBeside(path.View(), temporary) != kDosOk) return false;
    TextFile file;
    if (TextCreateBeside(temporary, file) != kDosOk) return false;
    write_lines(file);
    if (TextClose(file) != kDosOk) return false;
    return CommitFileBeside(temporary) == kDosOk;
}
