// QUILO-EDIT FILE: the editor for mail readers that hand each reply to an editor of the
// user's choice (MultiMail, mutt and neomutt do). It runs the user's own editor on FILE, then
// the pop-up of the user's program directory on what the reply holds, and puts the tagline
// into FILE, with the macro fields the user typed filled in; no other byte of FILE changes.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "platform/files/file_clock.h"
#include "platform/files/file_identity.h"
#include "platform/files/file_kind.h"
#include "platform/files/files.h"
#include "platform/files/replace_file.h"
#include "platform/files/untyped_file.h"
#include "platform/process/command_line.h"
#include "platform/process/host.h"
#include "platform/process/process.h"
#include "platform/process/program_search.h"
#include "platform/text/charset_conversion.h"
#include "quilo-edit/charset.h"
#include "quilo-edit/popup_run.h"
#include "quilo-edit/reader_settings.h"
#include "quilo-edit/reply_facts.h"
#include "quilo-edit/reply_layout.h"
#include "quilo-edit/reply_splice.h"

namespace {

constexpr CommandLineForm kCommandLine = {
    "quilo-edit",
    "Usage: quilo-edit [--] FILE",
    "Runs your editor on FILE (QUILO_EDITOR, else VISUAL, else EDITOR, else vi), then the quilo\n"
    "pop-up of your program directory (QUILO_HOME, else XDG_DATA_HOME/quilo, else\n"
    "~/.local/share/quilo) on the reply, and puts the tagline into FILE. For MultiMail:\n"
    "\"editor: quilo-edit\" in .mmailrc; for mutt and neomutt: set editor=\"quilo-edit\".\n"
    "A FILE beginning with \"-\" goes after \"--\".\n"
    "\n"
    "  -h, --help   show this text\n"
    "  --version    show the version\n"
    "  --           FILE begins with \"-\"\n"
    "\n"
    "See quilo-edit(1).",
    OperandForm::kFileNames,
};

// Set for the editor quilo-edit runs: a quilo-edit that finds it was started by that editor.
constexpr const char* kEditingVariable = "QUILO_EDIT_EDITING";

struct EditRun {
    std::string file;         // FILE, as given
    std::string editor_file;  // FILE as the editor gets it: never read as an option
    MailReader reader = MailReader::kMultiMail;
    std::string charset;      // the reply's, as iconv names it
    std::string editor;       // the editor command
};

void Say(const std::string& line) { std::fprintf(stderr, "quilo-edit: %s\n", line.c_str()); }

[[noreturn]] void Fail(const std::string& line, int code) {
    Say(line);
    std::exit(code);
}

// Options are refused, and -h, --help and --version answered, before this.
void ReadArguments(EditRun& run) {
    if (ArgumentCount() != 1) Fail("one FILE to edit, please (quilo-edit --help)", 2);
    run.file = ArgumentWhole(1);
    if (run.file.empty()) Fail("FILE is an empty name (quilo-edit --help)", 2);
    if (run.file.size() > Text::kMax) Fail("the name of FILE is longer than 255 characters", 2);
    run.editor_file = run.file[0] == '-' ? "./" + run.file : run.file;
    const FileKind kind = FileKindOf(run.file);
    if (kind != FileKind::kMissing && kind != FileKind::kRegular)
        Fail(run.file + " is " + FileKindText(kind) + ", not a regular file", 2);
}

// The program a command starts: its first word behind any VARIABLE=value words.
std::string CommandProgram(const std::string& command) {
    std::size_t start = 0;
    while (start < command.size()) {
        std::size_t end = command.find(' ', start);
        if (end == std::string::npos) end = command.size();
        const std::string word = command.substr(start, end - start);
        start = end + 1;
        if (word.empty() || word.find('=') != std::string::npos) continue;
        return word;
    }
    return std::string();
}

// Whether the command would start quilo-edit again, by its name or as this very file under
// another name (a link to it).
bool LeadsBackToItself(const std::string& command) {
    const std::string program = CommandProgram(command);
    const std::size_t slash = program.rfind('/');
    if (program.substr(slash == std::string::npos ? 0 : slash + 1) == "quilo-edit") return true;
    FileIdentity editor;
    FileIdentity self;
    const std::string found = ProgramOnPath(program);
    return !found.empty() && DosFileIdentity(found, editor) == kDosOk &&
           DosFileIdentity(RunningProgramFile(), self) == kDosOk && editor == self;
}

void ChooseEditor(EditRun& run) {
    run.editor = "vi";
    for (const char* name : {"QUILO_EDITOR", "VISUAL", "EDITOR"}) {
        const std::string command = GetEnvironment(name);
        if (command.empty()) continue;
        if (LeadsBackToItself(command))
            Fail(std::string("the editor ") + name + "=\"" + command +
                     "\" leads back to quilo-edit itself; name your own editor in QUILO_EDITOR",
                 2);
        run.editor = command;
        return;
    }
}

void ChooseCharset(EditRun& run) {
    run.reader = ReaderOfReplyFile(run.file);
    const std::string named = GetEnvironment("QUILO_CHARSET");
    if (named.empty()) run.charset = ReaderCharset(run.reader);
    else if (!CharsetNamed(named, run.charset))
        Fail("QUILO_CHARSET=" + named + " is no charset this system converts (UTF-8, LATIN1, CP437, ...)", 2);
}

// Through the shell, as mail readers run editors, so that a command with arguments works;
// FILE goes in as the shell's $1 and is never read as shell text.
void RunEditor(const EditRun& run) {
    const std::string command = run.editor + " \"$1\"";
    if (command.size() > Text::kMax) Fail("the editor command is longer than 255 characters", 2);
    SetEnvironment(kEditingVariable, "1");
    std::uint16_t status = 0;
    if (ExecChild("/bin/sh", {"-c", Text(command), "sh", Text(run.editor_file)}, status) != 0)
        Fail("cannot start /bin/sh for the editor", 1);
    if (status != 0)
        Fail("the editor ended with code " + std::to_string(status & 0xFF) + "; " + run.file + " is as it left it",
             (status & 0xFF) != 0 ? status & 0xFF : 1);
}

std::string ReadReply(const std::string& path) {
    std::string bytes;
    DosFile file;
    if (DosOpen(path, FileMode::kRead, file) != kDosOk) return bytes;
    char buffer[65536];
    std::uint32_t done = 0;
    while (DosRead(file, buffer, sizeof buffer, done) == kDosOk && done > 0) bytes.append(buffer, done);
    DosClose(file);
    return bytes;
}

// Through a fresh file beside it, so that FILE is never half written.
int WriteReply(const std::string& path, const std::string& bytes) {
    FileBeside temporary;
    int status = CreateFileBeside(path, temporary);
    if (status == kDosOk) status = DosWrite(temporary.file, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    return status == kDosOk ? CommitFileBeside(temporary) : status;
}

// A reply that is not valid in the reader's charset is read as Latin-1, where every byte is
// a character: never as UTF-8 it is not.
void CheckReplyCharset(const std::string& reply, EditRun& run) {
    if (ValidInCharset(reply, run.charset)) return;
    Say(run.file + " is not valid " + run.charset + ": its tagline goes in as ISO-8859-1");
    run.charset = "ISO-8859-1";
}

// The receiver, area, sender and subject, from MultiMail's quote header, from mutt's headers,
// else from its attribution line above the quote; in the reply's charset. QUILO_AREA and
// QUILO_USER stand above what the reply says.
ReplyFacts FactsOfReply(const std::vector<ReplyLine>& lines, const ReplyLayout& layout, MailReader reader) {
    ReplyFacts facts;
    if (reader == MailReader::kMutt && layout.body_first > 0) {
        std::vector<std::string> headers;
        for (std::size_t i = 0; i + 1 < layout.body_first; ++i) headers.push_back(lines[i].text);
        ReadMailHeaders(headers, facts);
    } else {
        for (std::size_t i = layout.body_first; i < lines.size() && !IsQuotedLine(lines[i].text); ++i) {
            if (lines[i].text.empty()) continue;
            if (reader == MailReader::kMultiMail) {
                ReadQuoteHeader(lines[i].text, facts);
                break;
            }
            ReadAttribution(lines[i].text, facts);
        }
    }
    // The reader tells the mailbox or list through QUILO_AREA in its editor line (a folder-hook
    // of mutt and neomutt sets one for each mailbox).
    if (const std::string area = GetEnvironment("QUILO_AREA"); !area.empty()) facts.area = area;
    if (const std::string user = GetEnvironment("QUILO_USER"); !user.empty()) facts.sender = user;
    else if (facts.sender.empty()) facts.sender = ReaderUser(reader);
    return facts;
}

// What the pop-up needs of the reply: the body (the quote for G and the scan), the facts for
// the macros, and the fields of the user's own lines; all of it in code page 437.
PopupRequest RequestOf(const std::vector<ReplyLine>& lines, const ReplyLayout& layout, const EditRun& run) {
    PopupRequest request;
    request.program = ProgramDirectoryOfUser();
    for (std::size_t i = layout.body_first; i < lines.size(); ++i)
        if (i < layout.old_block_first || i >= layout.insert_at) request.message.push_back(ToCp437(lines[i].text, run.charset));
    ReplyFacts facts = FactsOfReply(lines, layout, run.reader);
    for (std::string* fact : {&facts.receiver, &facts.area, &facts.sender, &facts.subject})
        *fact = ToCp437(*fact, run.charset);
    request.facts = facts;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!layout.own[i]) continue;
        for (const std::string& field : MacroFieldsOf(lines[i].text))
            if (std::find(request.fields.begin(), request.fields.end(), field) == request.fields.end())
                request.fields.push_back(field);
    }
    return request;
}

// The tagline's lines and the fields' values in the reply's charset. A mail reader is no
// FidoNet one: its replies get the tearline only when MailTearline asks for it.
std::vector<std::string> TaglineInReply(const PopupAnswer& answer, const PopupSettings& settings,
                                        const EditRun& run, std::vector<std::string>& approximated) {
    std::vector<std::string> tagline;
    for (const std::string& line : answer.tagline) tagline.push_back(FromCp437(line, run.charset, approximated));
    if (run.reader == MailReader::kMutt && !settings.mail_tearline && tagline.size() > 1 &&
        answer.tagline.back().starts_with(settings.form.tearline_start))
        tagline.pop_back();
    return tagline;
}

void SayApproximated(const std::vector<std::string>& approximated, const EditRun& run) {
    if (approximated.empty()) return;
    std::string named;
    for (const std::string& character : approximated) named += (named.empty() ? "\"" : ", \"") + character + "\"";
    Say(run.charset + " has no " + named + ": the tagline took the closest form of each");
}

}  // namespace

int main(int argc, char** argv) {
    ReadCommandLine(argc, argv, kCommandLine);
    if (!GetEnvironment(kEditingVariable).empty())
        Fail("started by the editor that quilo-edit runs: the editor leads back to quilo-edit itself; name your "
             "own editor in QUILO_EDITOR",
             2);
    EditRun run;
    ReadArguments(run);
    ChooseCharset(run);
    ChooseEditor(run);

    std::int64_t time_before = 0;
    const bool existed = FileModifiedTime(run.file, time_before) == kDosOk;
    const std::string handed_over = ReadReply(run.file);
    RunEditor(run);
    const std::string edited = ReadReply(run.file);
    if (edited.empty()) return 0;  // nothing to send
    CheckReplyCharset(edited, run);

    const std::vector<ReplyLine> lines = LinesOfReply(edited);
    const PopupSettings settings = ReadPopupSettings(ProgramDirectoryOfUser());
    const ReplyLayout layout = LayoutOfReply(lines, LinesOfReply(handed_over), run.reader, settings.form);
    PopupAnswer answer;
    std::string failure;
    if (RunPopupOnReply(RequestOf(lines, layout, run), answer, failure) != 0)
        Fail(failure + "; " + run.file + " is as the editor left it", 1);
    if (answer.tagline.empty()) return 0;  // no tagline: FILE stays as the editor left it

    std::vector<std::string> approximated;
    const std::vector<std::string> tagline = TaglineInReply(answer, settings, run, approximated);
    std::map<std::string, std::string> values;
    for (const auto& [field, value] : answer.values) values[field] = FromCp437(value, run.charset, approximated);
    if (WriteReply(run.file, SplicedReply(lines, layout, values, tagline)) != kDosOk)
        Fail("cannot write " + run.file + "; it is as the editor left it", 1);
    // The mail reader tells an edited reply by a later time in whole seconds.
    std::int64_t time_after = 0;
    if (existed && FileModifiedTime(run.file, time_after) == kDosOk && time_after <= time_before)
        SetFileModifiedTime(run.file, time_before + 1);
    SayApproximated(approximated, run);
    return 0;
}
