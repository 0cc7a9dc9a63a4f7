/*
 * Builds the directories and files for a run of the pop-up, runs it, and computes the message
 * bytes a test expects afterwards. The constructor fills the path members first, since the writing
 * methods and Run build their file names from them. The free functions at the end touch no files:
 * they derive the expected bytes from a message and its tagline lines alone.
 */
#include "tests/bad_input/popup_scene.h"

#include <cstdio>

#include "tests/bad_input/bad_input_support.h"

namespace {

std::string InfoLine(const std::string& label, const std::string& value) {
    std::string line = label;
    // Values start at column 14: "Format" gets eight blanks before its value. A label over 14
    // characters would be cut.
    line.resize(14, ' ');
    return line + value;
}

constexpr std::size_t kAppendScanBytes = 128;

}  // namespace

PopupScene::PopupScene(const std::string& program_name, const std::string& termail_name,
                       const std::string& message_name) {
    program = root / program_name + "/";
    termail = root / termail_name + "/";
    message = termail + message_name;
    screen_log = root / "screen.log";
    MakeDirectory(program);
    MakeDirectory(termail);
    CopyPrograms(program, {"quilo", "setup"});
    WriteFileBytes(program + "QUILO.TAG", kDefaultTaglines);
    WriteIni();
    WriteMessageInfo(message);
    WriteFileBytes(message, kDefaultMessage);
}

void PopupScene::WriteIni(const std::vector<std::string>& settings, const std::string& more) {
    // The given lines come before the bytes of more, so they stay in [Settings] even when more
    // opens another section.
    std::vector<std::string> lines{"[Settings]", "TermailPath=" + termail, "AddToTearline=tear"};
    lines.insert(lines.end(), settings.begin(), settings.end());
    WriteFileBytes(program + "QUILO.INI", CrLfLines(lines) + more);
}

// Only the file is written; the member message keeps its value, so a caller can name a path where
// no message lies.
void PopupScene::WriteMessageInfo(const std::string& message_file) {
    WriteFileBytes(termail + "MSGINFO.SYS",
                   CrLfLines({InfoLine("Format", "1"), InfoLine("MessageFile", message_file),
                              InfoLine("From", "Jan de Vries"), InfoLine("To", "Piet Jansen"),
                              InfoLine("Subject", "Taglines"), InfoLine("Date", "20261222"),
                              InfoLine("Time", "101500"), InfoLine("Area", "NET_DEV"),
                              InfoLine("AreaDesc", "Net development"),
                              InfoLine("Origin", "The Point"),
                              InfoLine("FromAddress", "2:280/1234"),
                              InfoLine("ToAddress", "2:280/5678"),
                              InfoLine("Group", "FIDONET 1"), InfoLine("Spare", "")}));
}

void PopupScene::MoveMessageTo(const std::string& path) {
    // The copy is written before the old file goes, so path must differ from the current message
    // path or the remove would delete the new copy.
    WriteFileBytes(path, ReadFileBytes(message));
    std::remove(message.c_str());
    message = path;
    WriteMessageInfo(message);
}

RunResult PopupScene::Run(const std::string& keys,
                          std::vector<std::pair<std::string, std::string>> env) const {
    ProgramRun run;
    run.input = keys;
    run.cwd = root.path;
    run.env = std::move(env);
    run.env.emplace_back("QUILO_SCREEN_LOG", screen_log);
    run.timeout_seconds = 60;
    return RunProgram(program + "quilo", run);
}

std::string AppendedTagline(const std::vector<std::string>& tagline_lines, const std::string& end) {
    std::string bytes = end;
    for (const auto& line : tagline_lines) bytes += ".!. " + line + end;
    // "tear" is the AddToTearline value from WriteIni; the two must change together.
    return bytes + "___ QUILO 1.12 tear" + end;
}

std::string AppendedTo(const std::string& message, const std::vector<std::string>& tagline_lines) {
    // A 200-byte message is searched from offset 72; for one of 128 bytes or less the unsigned
    // subtraction is skipped, as it could wrap.
    std::size_t start = message.size() > kAppendScanBytes ? message.size() - kAppendScanBytes : 0;
    std::size_t mark = message.find('\x1A', start);
    const std::string appended = AppendedTagline(tagline_lines, LineEndOf(message));
    if (mark == std::string::npos) return message + appended;
    // A run of marks is cut off; other bytes behind the mark go back behind the tagline.
    bool only_marks = message.find_first_not_of('\x1A', mark) == std::string::npos;
    // The second substr starts at the mark itself, so "Hi", 1Ah, "x" becomes "Hi", the tagline,
    // 1Ah, "x".
    return message.substr(0, mark) + appended + (only_marks ? "" : message.substr(mark));
}

std::string Rewritten(const std::string& message) {
    std::string bytes;
    // The line end follows the last line too, whether or not the message closed with one.
    for (const std::string& line : TaglineRuleLines(message, std::string::npos)) bytes += line + LineEndOf(message);
    return bytes;
}
