#include "setup/after_edit_hook.h"

#include <string>

#include "platform/files.h"
#include "settings/settings.h"
#include "setup/setup_error.h"
#include "util/strings.h"

namespace {

// The keyword may stand anywhere in the first 10 characters ("  AfterEdit" is too late);
// a line that begins with "%" is a comment.
constexpr int kKeywordWindow = 10;

bool IsAfterEditLine(const std::string& line) {
    if (line.empty() || line[0] == '%') return false;
    Text start(std::string_view(line).substr(0, kKeywordWindow));
    return Pos("AFTEREDIT", UpperCase(start)) > 0;
}

bool Exists(const Text& name) {
    std::uint8_t attributes = 0;
    return DosGetAttributes(name.View(), attributes) == kDosOk;
}

// Copies backup into a newly created config, line by line, with the after-edit lines
// replaced. A config left half-written is erased.
int WriteHookedConfig(const Text& backup, const Text& config, const Text& after_edit_line,
                      Text& failure) {
    TextFile source;
    int status = TextOpenRead(backup.View(), source);
    if (status != kDosOk) {
        failure = FailureText("open", backup, status);
        return status;
    }
    TextFile target;
    status = TextCreate(config.View(), target);
    if (status != kDosOk) {
        TextClose(source);
        failure = FailureText("create", config, status);
        return status;
    }
    std::string line;
    while (status == kDosOk && !TextEof(source)) {
        status = TextReadLongLine(source, line, LineRule::kTagline);
        if (status != kDosOk) {
            failure = FailureText("read", backup, status);
            break;
        }
        status = TextWriteLine(target, IsAfterEditLine(line) ? after_edit_line.View() : line);
        if (status != kDosOk) failure = FailureText("write", config, status);
    }
    // A read that fails at the end-of-file test ends the loop as the end would: only the
    // close tells them apart.
    int source_closing = TextClose(source);
    if (status == kDosOk && source_closing != kDosOk) {
        status = source_closing;
        failure = FailureText("read", backup, status);
    }
    int closing = TextClose(target);
    if (status == kDosOk && closing != kDosOk) {
        status = closing;
        failure = FailureText("write", config, status);
    }
    if (status != kDosOk) DosErase(config.View());
    return status;
}

}  // namespace

int HookAfterEdit(const Text& path, Text& failure) {
    Text after_edit_line = "AfterEdit " + Settings.ProgramPath + "quilo";
    Text config = path + "TM.CFG";
    Text backup = path + "QUILO.CFG";

    int status = kDosOk;
    if (Exists(backup)) {
        status = DosErase(backup.View());
        if (status != kDosOk) {
            failure = FailureText("delete", backup, status) + "; TM.CFG is not changed";
            return status;
        }
    }
    status = DosRename(config.View(), backup.View());
    if (status != kDosOk) {
        failure = FailureText("move", config + " to QUILO.CFG", status) + "; TM.CFG is not changed";
        return status;
    }
    status = WriteHookedConfig(backup, config, after_edit_line, failure);
    if (status != kDosOk) {
        // The mail reader must find its configuration as it was.
        if (DosRename(backup.View(), config.View()) == kDosOk)
            failure += "; TM.CFG is put back as it was";
        else
            failure += "; the previous TM.CFG is kept as " + backup;
    }
    return status;
}
