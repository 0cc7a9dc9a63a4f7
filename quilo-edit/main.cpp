// QUILO-EDIT FILE: the editor for mail readers that hand each reply to an editor of the
// user's choice (MultiMail does). It runs the user's own editor on FILE, then the pop-up of
// the user's program directory on the reply, as the pop-up's own mail reader would, and puts
// the reply with its tagline back into FILE in FILE's charset and line ends.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/file_clock.h"
#include "platform/file_lock.h"
#include "platform/files.h"
#include "platform/host.h"
#include "platform/info_argument.h"
#include "platform/process.h"
#include "platform/replace_file.h"
#include "platform/untyped_file.h"
#include "quilo-edit/charset.h"
#include "quilo-edit/reply_facts.h"
#include "settings/ini_store.h"
#include "util/strings.h"
#include "util/version.h"

namespace {

constexpr const char* kUsage =
    "Usage: quilo-edit FILE\n"
    "Runs your editor on FILE (QUILO_EDITOR, else VISUAL, else EDITOR, else vi), then the quilo\n"
    "pop-up of your program directory (QUILO_HOME, else ~/.local/share/quilo) on it, and puts\n"
    "the reply with its tagline back into FILE. For MultiMail: \"editor: quilo-edit\" in .mmailrc.\n"
    "\n"
    "  --help      show this text\n"
    "  --version   show the version\n"
    "\n"
    "See quilo-edit(1).";

constexpr const char* kHostConfig =
    "% The mail reader directory of quilo-edit. This file never changes, so the pop-up never\r\n"
    "% asks to run setup for it.\r\n";

std::string FilePath;  // FILE, as given
Charset FileCharset = Charset::kUtf8;
long Approximated = 0;  // characters that had no form in the charset they went to

void Say(const std::string& line) { std::fprintf(stderr, "quilo-edit: %s\n", line.c_str()); }

void SayWaiting() { Say("waiting for the pop-up's other reply to be done"); }

// The private mail reader directory holds one reply at a time: a second run (another
// window of the mail reader) waits until this one's pop-up is done.
FileLock HostLock;

[[noreturn]] void Fail(const std::string& line, int code) {
    UnlockFile(HostLock);
    Say(line);
    std::exit(code);
}

// Whether a word of the command names quilo-edit ("QUILO_HOME=... quilo-edit" too).
bool StartsQuiloEdit(const std::string& command) {
    std::size_t start = 0;
    while (start < command.size()) {
        std::size_t end = command.find(' ', start);
        if (end == std::string::npos) end = command.size();
        const std::string word = command.substr(start, end - start);
        const std::size_t slash = word.rfind('/');
        if (word.substr(slash == std::string::npos ? 0 : slash + 1) == "quilo-edit") return true;
        start = end + 1;
    }
    return false;
}

// The user's editor command; one that starts quilo-edit is passed over, as it would start
// this program again and again.
std::string EditorCommand() {
    for (const char* name : {"QUILO_EDITOR", "VISUAL", "EDITOR"}) {
        const std::string command = GetEnvironment(name);
        if (!command.empty() && !StartsQuiloEdit(command)) return command;
    }
    return "vi";
}

// Through the shell, as mail readers run editors, so that a command with arguments works;
// FILE goes in as the shell's $1 and is never read as shell text.
void RunEditor() {
    const std::string command = EditorCommand() + " \"$1\"";
    if (command.size() > Text::kMax) Fail("the editor command is longer than 255 characters", 2);
    std::uint16_t status = 0;
    if (ExecChild("/bin/sh", {"-c", Text(command), "sh", Text(FilePath)}, status) != 0)
        Fail("cannot start /bin/sh for the editor", 1);
    if (status != 0)
        Fail("the editor ended with code " + std::to_string(status & 0xFF) + "; " + FilePath + " is as it left it",
             (status & 0xFF) != 0 ? status & 0xFF : 1);
}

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

// Through a fresh file beside it, so that FILE is never half written.
int WriteWholeFile(const std::string& path, const std::string& bytes) {
    FileBeside temporary;
    int status = CreateFileBeside(path, temporary);
    if (status == kDosOk) status = DosWrite(temporary.file, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    return status == kDosOk ? CommitFileBeside(temporary) : status;
}

std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

// The program directory of quilo-init, with a trailing "/".
std::string ProgramDirectoryOfUser() {
    std::string home = GetEnvironment("QUILO_HOME");
    if (home.empty()) home = GetEnvironment("HOME") + "/.local/share/quilo";
    if (home.back() != '/') home += '/';
    return home;
}

// The pop-up reads MSGINFO.SYS where its settings say the mail reader lives; a settings file
// that names another place is pointed here, without a fingerprint to compare.
void PointSettingsAt(const std::string& program, const std::string& host) {
    const Text settings_file(program + "QUILO");
    Text stored;
    ReadIniString(settings_file, "Settings", "TermailPath", stored, "");
    if (UpperCase(stored) == UpperCase(Text(host))) {
        ReleaseIniCache();
        return;
    }
    WriteIniString(settings_file, "Settings", "TermailPath", Text(host));
    WriteIniString(settings_file, "Settings", "TerMailCRC", "0");
    const bool committed = CommitIni() == 0;
    ReleaseIniCache();
    if (!committed) Fail("cannot write " + program + "QUILO.INI; " + FilePath + " is as the editor left it", 1);
}

// The message as the pop-up reads it: code page 437, CR LF.
std::string MessageForPopup(const std::string& file_bytes, ReplyFacts& facts) {
    std::string message;
    bool header_seen = false;
    for (const std::string& line : LinesOf(file_bytes)) {
        const std::string cp437 = ToCp437(line, FileCharset, Approximated);
        if (!header_seen && !cp437.empty()) {
            ReadQuoteHeader(cp437, facts);
            header_seen = true;
        }
        message += cp437 + "\r\n";
    }
    return message;
}

// Code page 437 lines back in FILE's charset, each with FILE's line end.
std::string InFileForm(const std::string& cp437, const std::string& line_end) {
    std::string text;
    for (const std::string& line : LinesOf(cp437)) text += FromCp437(line, FileCharset, Approximated) + line_end;
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    AnswerHelpOrVersion(argc, argv, kUsage, (std::string("quilo-edit (") + kVersionText + ")").c_str());
    if (argc != 2) Fail("one FILE to edit, please (quilo-edit --help)", 2);
    FilePath = argv[1];
    if (FilePath.size() > Text::kMax) Fail("the name of FILE is longer than 255 characters", 2);
    const std::string charset_name = GetEnvironment("QUILO_CHARSET");
    FileCharset = LocaleCharset();
    if (!charset_name.empty() && !CharsetNamed(charset_name, FileCharset))
        Fail("QUILO_CHARSET=" + charset_name + " is none of UTF-8, LATIN1 and CP437", 2);

    std::int64_t time_before = 0;
    const bool existed = FileModifiedTime(FilePath, time_before) == kDosOk;
    RunEditor();
    std::string edited;
    if (ReadWholeFile(FilePath, edited) != kDosOk || edited.empty()) return 0;  // nothing to send

    const std::string program = ProgramDirectoryOfUser();
    const std::string host = program + "host/";
    std::uint8_t attributes = 0;
    if (DosGetAttributes(program + "quilo", attributes) != kDosOk)
        Fail("no pop-up at " + program + "quilo (quilo-init makes it); " + FilePath + " is as the editor left it", 1);
    LockFileBeside(program + "host", HostLock, SayWaiting);
    if (DosGetAttributes(host, attributes) != kDosOk && DosMakeDir(host) != kDosOk)
        Fail("cannot make " + host + "; " + FilePath + " is as the editor left it", 1);
    if (DosGetAttributes(host + "TM.CFG", attributes) != kDosOk && WriteWholeFile(host + "TM.CFG", kHostConfig) != kDosOk)
        Fail("cannot write " + host + "TM.CFG; " + FilePath + " is as the editor left it", 1);
    PointSettingsAt(program, host);

    ReplyFacts facts;
    facts.sender = MailReaderUser();
    const std::string message_path = host + "MESSAGE.TXT";
    const std::string message = MessageForPopup(edited, facts);
    const bool written =
        WriteWholeFile(message_path, message) == kDosOk &&
        WriteWholeFile(host + "MSGINFO.SYS", MessageInfoText(facts, message_path, GetDate(), GetTime())) == kDosOk;
    std::uint16_t status = 0;
    const int started = written ? ExecChild(program + "quilo", {}, status) : kDosOk;
    std::string result;
    const int read = written && started == kDosOk && status == 0 ? ReadWholeFile(message_path, result) : kDosOk;
    DosErase(message_path);
    DosErase(host + "MESSAGE.QLK");
    DosErase(host + "MSGINFO.SYS");
    UnlockFile(HostLock);
    if (!written) Fail("cannot write the reply into " + host + "; " + FilePath + " is as the editor left it", 1);
    if (started != kDosOk) Fail("cannot start " + program + "quilo; " + FilePath + " is as the editor left it", 1);
    if (status != 0)
        Fail("quilo ended with code " + std::to_string(status & 0xFF) + "; " + FilePath + " is as the editor left it",
             1);
    if (read != kDosOk) Fail("cannot read the reply back; " + FilePath + " is as the editor left it", 1);
    if (result == message) return 0;  // no tagline: FILE stays as the editor left it

    const std::string line_end = edited.find("\r\n") != std::string::npos ? "\r\n" : "\n";
    // What the pop-up only appended goes behind FILE's own bytes, which need no conversion;
    // only a body the pop-up rewrote carries the approximations of the way in.
    const long approximated_in = Approximated;
    Approximated = 0;
    std::string updated;
    if (result.compare(0, message.size(), message) == 0) {
        updated = edited;
        if (updated.back() != '\n') updated += line_end;
        updated += InFileForm(result.substr(message.size()), line_end);
    } else {
        updated = InFileForm(result, line_end);
        Approximated += approximated_in;
    }
    if (WriteWholeFile(FilePath, updated) != kDosOk)
        Fail("cannot write " + FilePath + "; it is as the editor left it", 1);
    // The mail reader tells an edited reply by a later time in whole seconds.
    std::int64_t time_after = 0;
    if (existed && FileModifiedTime(FilePath, time_after) == kDosOk && time_after <= time_before)
        SetFileModifiedTime(FilePath, time_before + 1);
    if (Approximated > 0)
        Say(std::to_string(Approximated) + " characters had no form in the other charset and became their closest "
                                           "letter or \"?\"");
    return 0;
}
