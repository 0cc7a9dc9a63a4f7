/*
 * Reads every line of the fields file into memory, expands each one there, then writes them all to
 * a file beside it that is committed in its place. Writing starts only after the whole read
 * succeeded, so line count and order are kept.
 */
#include "popup/macro_fields.h"

#include <string>
#include <vector>

#include "platform/files/replace_file.h"
#include "platform/files/text_file.h"
#include "platform/process/host.h"
#include "popup/macros.h"

namespace {

bool ReadFields(const std::string& path, std::vector<Text>& fields) {
    TextFile file;
    if (TextOpenRead(path, file) != 0) return false;
    bool ok = true;
    while (ok && !TextEof(file)) {
        Text field;
        ok = TextReadLine(file, field) == 0;
        if (ok) fields.push_back(field);
    }
    // A read error makes TextEof report the end while ok is still true; it surfaces only in
    // TextClose's result. Closing comes first so that it also happens after a failed line.
    return TextClose(file) == 0 && ok;
}

bool WriteFields(const std::string& path, const std::vector<Text>& fields) {
    FileBeside temporary;
    TextFile file;
    if (CreateFileBeside(path, temporary) != 0 || TextCreateBeside(temporary, file) != 0) return false;
    bool ok = true;
    for (const Text& field : fields) ok = ok && TextWriteLine(file, field.View()) == 0;
    // Closing flushes the buffered rest, so its result must be known before the commit.
    if (TextClose(file) != 0 || !ok) return false;  // the record erases the file
    return CommitFileBeside(temporary, false) == 0;
}

}  // namespace

void FillMacroFields(const PopupRunRecord& run, const SettingsRecord& settings) {
    const std::string path = GetEnvironment("QUILO_MACRO_FIELDS");
    if (path.empty() || !settings.MsgScan) return;
    std::vector<Text> fields;
    if (!ReadFields(path, fields)) return;
    for (Text& field : fields) {
        bool cut = false;
        const Text value = ExpandMacros(field, run, settings, &cut);
        if (!cut) field = value;
    }
    WriteFields(path, fields);
}
