/*
 * Carries one reply through the pop-up by way of files in a private directory. RunPopupOnReply
 * checks that the program is there, takes the lock, has PrepareHost set up the directory and the
 * settings, then lets RunPopupInHost write the files, start the program and read them back. The
 * answer is found by comparison: lines beyond those handed over are the tagline, and field lines
 * that changed are values. Failures travel back as a code of 1 with a text, and the lock is held
 * until the handed files are erased.
 */
#include "quilo-edit/popup_run.h"

#include <cstdint>
#include <cstdio>
#include <utility>

#include "platform/files/file_lock.h"
#include "platform/files/files.h"
#include "platform/files/installed_directory.h"
#include "platform/files/replace_file.h"
#include "platform/files/untyped_file.h"
#include "platform/process/host.h"
#include "platform/process/process.h"
#include "platform/process/program_search.h"
#include "settings/ini_store.h"
#include "settings/settings.h"
#include "util/strings.h"
#include "util/version.h"

namespace {

constexpr const char* kHostConfig =
    "% The mail reader directory of quilo-edit. This file never changes, so the pop-up never\r\n"
    "% asks to run setup for it.\r\n";

void SayWaiting() { std::fprintf(stderr, "quilo-edit: waiting for the pop-up's other reply to be done\n"); }

// Returns the first failing status, from open, read or close. When the open fails, bytes is left
// untouched; otherwise its old content is replaced.
int ReadWholeFile(const std::string& path, std::string& bytes) {
    DosFile file;
    int status = DosOpen(path, FileMode::kRead, file);
    if (status != kDosOk) return status;
    bytes.clear();
    char buffer[65536];
    std::uint32_t done = 0;
    while ((status = DosRead(file, buffer, sizeof buffer, done)) == kDosOk && done > 0) bytes.append(buffer, done);
    const int closing = DosClose(file);
    return status != kDosOk ? status : closing;
}

// Through a fresh file beside it, so that no reader sees it half written.
int WriteWholeFile(const std::string& path, const std::string& bytes) {
    FileBeside temporary;
    int status = CreateFileBeside(path, temporary);
    if (status == kDosOk) status = DosWrite(temporary.file, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    // The commit happens only after a complete write; a failed create or write returns its own
    // status instead.
    return status == kDosOk ? CommitFileBeside(temporary) : status;
}

// Every line gets its own CR LF, the last one too, so the number of lines handed over can be
// counted again in the result.
std::string CrLfText(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

std::vector<std::string> CrLfLinesOf(const std::string& text) {
    std::vector<std::string> lines;
    for (const ReplyLine& line : LinesOfReply(text)) lines.push_back(line.text);
    return lines;
}

// The pop-up reads MSGINFO.SYS where its settings say the mail reader lives; a settings file
// that names another place is pointed here, without a fingerprint to compare.
bool PointSettingsAt(const std::string& program, const std::string& host) {
    const Text settings_file(program + "QUILO");
    IniStore store;
    Text stored;
    ReadIniString(store, settings_file, "Settings", "TermailPath", stored, "");
    // Compared without regard to letter case. A match returns before any write, so the settings
    // file is committed only when the path differs.
    if (UpperCase(stored) == UpperCase(Text(host))) return true;
    WriteIniString(store, settings_file, "Settings", "TermailPath", Text(host));
    WriteIniString(store, settings_file, "Settings", "TerMailCRC", "0");
    return CommitIni(store) == 0;
}

// The private mail reader directory, made on the first run, with its TM.CFG.
int PrepareHost(const std::string& program, const std::string& host, std::string& failure) {
    std::uint8_t attributes = 0;
    // The attribute read serves as an existence test: the directory is made only when that fails,
    // and an error arises only when making it fails too.
    if (DosGetAttributes(host, attributes) != kDosOk && DosMakeDir(host) != kDosOk) {
        failure = "cannot make " + host;
        return 1;
    }
    // Written only when absent, which keeps the promise in its own text that it never changes.
    if (DosGetAttributes(host + "TM.CFG", attributes) != kDosOk && WriteWholeFile(host + "TM.CFG", kHostConfig) != kDosOk) {
        failure = "cannot write " + host + "TM.CFG";
        return 1;
    }
    if (!PointSettingsAt(program, host)) {
        failure = "cannot write " + program + "QUILO.INI";
        return 1;
    }
    return 0;
}

// What the pop-up appended behind the lines it was handed, without the empty line between.
std::vector<std::string> AppendedLines(const std::string& result, std::size_t handed) {
    std::vector<std::string> lines = CrLfLinesOf(result);
    // With 3 lines handed and 6 in the result, the first 3 are cut; if the fourth is empty it goes
    // as well, leaving 2 tagline lines. A result with no more lines than were handed gives an
    // empty list.
    if (lines.size() <= handed) return {};
    lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(handed));
    while (!lines.empty() && lines.front().empty()) lines.erase(lines.begin());
    return lines;
}

// The files handed to the pop-up in the host directory, and the backup its rewrite leaves
// there: they hold the reply, so they go when the run on it is over, on every way out of it.
struct HandedFiles {
    explicit HandedFiles(std::string host_directory) : host(std::move(host_directory)) {}
    // Not copyable, because the destructor of a copy would erase the files while the pop-up still
    // needs them.
    HandedFiles(const HandedFiles&) = delete;
    HandedFiles& operator=(const HandedFiles&) = delete;
    ~HandedFiles() {
        for (const char* name : {"MESSAGE.TXT", "MESSAGE.QLK", "MSGINFO.SYS", "FIELDS.TXT"}) DosErase(host + name);
    }

    // Ends in "/", as the file names are appended to it directly.
    std::string host;
};

// Runs the pop-up on the files written.
int RunPopupInHost(const PopupRequest& request, const std::string& host, PopupAnswer& answer,
                   std::string& failure) {
    // Stands before the first write, so files from a partly failed write are erased too. By the
    // time it goes out of scope, the results are already in strings.
    const HandedFiles handed(host);
    const std::string message_path = host + "MESSAGE.TXT";
    const std::string fields_path = host + "FIELDS.TXT";
    const std::string message = CrLfText(request.message);
    bool written = WriteWholeFile(message_path, message) == kDosOk &&
                   WriteWholeFile(host + "MSGINFO.SYS",
                                  MessageInfoText(request.facts, message_path, GetDate(), GetTime())) == kDosOk;
    if (written && !request.fields.empty()) written = WriteWholeFile(fields_path, CrLfText(request.fields)) == kDosOk;
    // Set on every run, to an empty value when there are no fields, so a path inherited from the
    // environment does not stay in force.
    SetEnvironment("QUILO_MACRO_FIELDS", request.fields.empty() ? std::string() : fields_path);
    std::uint16_t status = 0;
    // A step that is skipped keeps kDosOk, so the chain of tests below names the first step that
    // failed and not a later one that never ran.
    const int started = written ? ExecChild(request.program + "quilo", {}, status) : kDosOk;
    std::string result;
    std::string fields;
    const int read = written && started == kDosOk && status == 0 ? ReadWholeFile(message_path, result) : kDosOk;
    if (read == kDosOk && !request.fields.empty()) ReadWholeFile(fields_path, fields);
    failure = !written ? "cannot write the reply into " + host
              : started != kDosOk ? "cannot start " + request.program + "quilo"
              : status != 0       ? "quilo ended with code " + std::to_string(status & 0xFF)
              : read != kDosOk    ? "cannot read the reply back"
                                  : std::string();
    if (!failure.empty()) return 1;
    // A message that comes back byte for byte the same ends here, before the fields are looked at,
    // so answer stays as it was passed in.
    if (result == message) return 0;  // no tagline
    answer.tagline = AppendedLines(result, request.message.size());
    const std::vector<std::string> values = CrLfLinesOf(fields);
    // Values are matched to fields by position, so a different line count makes the pairing
    // meaningless and none is taken. With 2 fields and only the second line changed, answer.values
    // gets one entry, keyed by the second field's original text.
    if (values.size() == request.fields.size())
        for (std::size_t i = 0; i < values.size(); ++i)
            if (values[i] != request.fields[i]) answer.values[request.fields[i]] = values[i];
    return 0;
}

}  // namespace

std::string ProgramDirectoryOfUser() {
    return UserProgramDirectory();
}

PopupSettings ReadPopupSettings(const std::string& program) {
    const Text settings_file(program + "QUILO");
    IniStore store;
    PopupSettings settings;
    Text value;
    ReadIniString(store, settings_file, "Settings", "Marker", value, kDefaultMarker);
    // Positions count from 1, so this keeps the first three characters at most: "abcde" becomes
    // "abc".
    settings.form.marker = Copy(value, 1, 3).Str();
    ReadIniString(store, settings_file, "Settings", "DefTearLine", value, kDefaultDefTearLine);
    // The tearline text, a space and the version together form the prefix by which a tearline is
    // recognised, so an ordinary line that merely opens with the tearline text does not match.
    settings.form.tearline_start = value.Str() + " " + kVersionText;
    ReadIniString(store, settings_file, "Settings", "MailTearline", value, "FALSE");
    // Spaces around the word and its letter case do not matter; any word other than TRUE counts as
    // false.
    settings.mail_tearline = UpperCase(Trim(value)) == "TRUE";
    return settings;
}

int RunPopupOnReply(const PopupRequest& request, PopupAnswer& answer, std::string& failure) {
    const std::string host = request.program + "host/";
    std::uint8_t attributes = 0;
    // Checked before the lock, so a missing pop-up is reported at once and without waiting for
    // another run.
    if (DosGetAttributes(request.program + "quilo", attributes) != kDosOk) {
        failure = "no pop-up at " + request.program + "quilo (quilo-init makes it)";
        return 1;
    }
    // The private mail reader directory holds one reply at a time.
    FileLock lock;
    if (const int locked = LockFileBeside(request.program + "host", lock, SayWaiting);
        locked == kDosLockTimeout || locked == kDosLockRefused) {
        failure = "gave up on " + lock.host_path + ": " +
                  (locked == kDosLockTimeout ? "another run held it longer than QUILO_LOCK_WAIT allows"
                                             : "a link or another user's lock file, not taken");
        return 1;
    }
    // Preparation is under the lock as well, since it may write the settings file and TM.CFG that
    // a second run would also write. RunPopupInHost erases its files before it returns, so the
    // next run finds none of this reply's text after UnlockFile.
    int code = PrepareHost(request.program, host, failure);
    if (code == 0) code = RunPopupInHost(request, host, answer, failure);
    UnlockFile(lock);
    return code;
}
