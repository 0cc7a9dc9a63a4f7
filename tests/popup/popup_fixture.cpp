/*
 * Builds a small installation in a temporary directory, runs the real program there and spells out
 * the bytes a run should add to a message. SetUp fixes the paths and writes a working set of
 * files; a test then rewrites what it wants different, calls Run and compares the files and the
 * output. Each writer replaces its file whole, so nothing from an earlier call remains.
 */
#include "tests/popup/popup_fixture.h"

namespace {

// Padding the label to 14 characters puts the value at column 15. A label longer than that would
// be cut.
std::string InfoLine(const std::string& label, const std::string& value) {
    std::string line = label;
    line.resize(14, ' ');
    return line + value;
}

}  // namespace

void PopupTest::SetUp() {
    program = root / "prog/";
    termail = root / "tm/";
    MakeDirectory(program);
    MakeDirectory(termail);
    CopyPrograms(program, {"quilo"});
    // This path must be set before WriteMessageInfo, which falls back on it when no message file
    // is given.
    message = termail + "MSG00001.TXT";
    WriteTaglines("QUILO.TAG", {"First tagline", "Second tagline", "Third tagline"});
    WriteIni({"AddToTearline=tear"});
    WriteMessageInfo({});
    WriteMessage(CrLfLines({"Hello Piet,", "", "the body.", "Jan"}));
}

void PopupTest::WriteIni(const std::vector<std::string>& settings,
                         const std::vector<std::vector<std::string>>& sections) {
    // The given settings follow directly under [Settings], so they belong to that section. The
    // defaults of SetUp are gone after a new call: a test that still wants AddToTearline must pass
    // it again.
    std::vector<std::string> lines{"[Settings]", "TermailPath=" + termail};
    lines.insert(lines.end(), settings.begin(), settings.end());
    for (const auto& section : sections) lines.insert(lines.end(), section.begin(), section.end());
    WriteFileBytes(program + "QUILO.INI", CrLfLines(lines));
}

void PopupTest::WriteTaglines(const std::string& name, const std::vector<std::string>& lines) {
    WriteFileBytes(program + name, CrLfLines(lines));
}

std::vector<std::string> PopupTest::MessageInfoLines(const MessageInfoFields& f) const {
    return {InfoLine("Format", f.format),
            InfoLine("MessageFile", f.message_file.empty() ? message : f.message_file),
            InfoLine("From", f.sender), InfoLine("To", f.receiver),
            InfoLine("Subject", f.subject), InfoLine("Date", f.date),
            InfoLine("Time", f.time), InfoLine("Area", f.area),
            InfoLine("AreaDesc", f.area_description),
            InfoLine("Origin", f.origin),
            InfoLine("FromAddress", f.sender_address),
            InfoLine("ToAddress", f.receiver_address), InfoLine("Group", f.group),
            InfoLine("Spare", f.spare)};
}

void PopupTest::WriteMessageInfo(const MessageInfoFields& f) {
    WriteFileBytes(termail + "MSGINFO.SYS", CrLfLines(MessageInfoLines(f)));
}

void PopupTest::WriteMessage(const std::string& bytes) { WriteFileBytes(message, bytes); }

RunResult PopupTest::Run(const std::string& keys, std::vector<std::string> args,
                         std::vector<std::pair<std::string, std::string>> env) {
    ProgramRun run;
    run.args = std::move(args);
    run.input = keys;
    // The program starts outside its own directory, so it has to find its files without help from
    // the working directory.
    run.cwd = root.path;
    run.env = std::move(env);
    run.timeout_seconds = 60;
    return RunProgram(program + "quilo", run);
}

std::string Appended(const std::vector<std::string>& tagline_lines, const std::string& tearline) {
    // This line end gives an empty line after a message that ends properly, and closes the last
    // line of one that does not. Appended({"a"}, "t") gives CR LF, ".!. a", CR LF, "___ QUILO 1.12
    // t", CR LF; an empty tearline text leaves that line out.
    std::string bytes = "\r\n";
    for (const auto& line : tagline_lines) bytes += ".!. " + line + "\r\n";
    if (!tearline.empty()) bytes += "___ QUILO 1.12 " + tearline + "\r\n";
    return bytes;
}
