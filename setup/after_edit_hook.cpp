#include "setup/after_edit_hook.h"

#include <string>

#include "platform/files/backup_name.h"
#include "platform/files/files.h"
#include "platform/files/replace_file.h"
#include "platform/files/text_file.h"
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

std::string_view HookedLine(const std::string& line, const Text& after_edit_line) {
    return IsAfterEditLine(line) ? after_edit_line.View() : std::string_view(line);
}

bool Exists(const Text& name) {
    std::uint8_t attributes = 0;
    return DosGetAttributes(name.View(), attributes) == kDosOk;
}

// Copies config into the temporary file beside it, line by line, with the after-edit lines
// replaced. The temporary file is erased when any step fails; a file still open then is
// closed as its record goes.
int WriteHookedConfig(const Text& config, FileBeside& temporary, const Text& after_edit_line, LineEnds ends,
                      std::string& failure) {
    TextFile source;
    int status = OpenToRead(config, source, failure);
    if (status != kDosOk) return status;
    TextFile target;
    status = TextCreateBeside(temporary, target);
    if (status != kDosOk) {
        failure = FailureText("create", config, status);
        return status;
    }
    target.write_ends = ends;  // the hooked file keeps the line ends it had
    std::string line;
    while (status == kDosOk && !TextEof(source)) {
        status = TextReadLongLine(source, line);
        // The hook must not shorten the mail reader's configuration.
        if (status == kDosOk && source.line_cut) status = kDosLineTooLong;
        if (status != kDosOk) {
            failure = FailureText("read", config, status);
            break;
        }
        status = TextWriteLine(target, HookedLine(line, after_edit_line));
        if (status != kDosOk) failure = FailureText("write", config, status);
    }
    // A read that fails ends the data for TextEof as the end would: it is no end of the file.
    if (status == kDosOk && source.error != kDosOk) {
        status = source.error;
        failure = FailureText("read", config, status);
    }
    TextClose(source);
    int closing = TextClose(target);
    if (status == kDosOk && closing != kDosOk) {
        status = closing;
        failure = FailureText("write", config, status);
    }
    return status;
}

}  // namespace

// At every moment TM.CFG is the old file or the hooked one, whole: the hooked file is written
// beside it, the old one gets the name QUILO.CFG as a second name, and then the hooked file
// takes the name TM.CFG in one step.
int HookAfterEdit(const Text& program_path, const Text& path, std::string& failure) {
    Text after_edit_line = "AfterEdit " + program_path + "quilo";
    Text config = path + "TM.CFG";
    Text backup = path + "QUILO.CFG";
    const char* unchanged = "; TM.CFG is not changed";

    // Before anything is touched: the line ends to keep, and whether the file goes on after
    // an end mark, which the hooked file would lose.
    LineEnds ends = LineEnds::kCrLf;
    bool goes_on = false;
    int status = FileLineEnds(config.View(), ends, &goes_on);
    if (status != kDosOk) {
        failure = FailureText("read", config, status) + unchanged;
        return status;
    }
    if (goes_on) {
        failure = "Can not hook " + config.Str() + ": it goes on after an end-of-file mark (1Ah)" + unchanged;
        return kDosReadFault;
    }
    if (Exists(backup)) {
        status = DosErase(backup.View());
        if (status != kDosOk) {
            failure = FailureText("delete", backup, status) + unchanged;
            return status;
        }
    }
    FileBeside temporary;
    status = CreateFileBeside(config.View(), temporary);
    if (status != kDosOk) {
        failure = FailureText("create", config, status) + unchanged;
        return status;
    }
    status = WriteHookedConfig(config, temporary, after_edit_line, ends, failure);
    if (status != kDosOk) {
        failure += unchanged;
        return status;
    }
    status = DosKeepBackup(config.View(), backup.View());
    if (status != kDosOk) {
        failure = FailureText("move", config.Str() + " to QUILO.CFG", status) + unchanged;
        return status;
    }
    status = CommitFileBeside(temporary);
    if (status != kDosOk) {
        // The old file keeps its name; the second name, which would follow its changes, goes.
        DosErase(backup.View());
        failure = FailureText("write", config, status) + unchanged;
    }
    return status;
}
