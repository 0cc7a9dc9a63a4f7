/*
 * Sets up directories and files for a pop-up run, starts it, and works out the message bytes a
 * test can expect afterwards. The constructor fixes the paths that the writing methods and Run
 * share. AppendedTo and Rewritten work only on the bytes passed in, so a caller needs the message
 * as it was before the run.
 */
#include "tests/bad_input/popup_scene.h"

#include <cstdio>

#include "tests/bad_input/bad_input_support.h"

namespace {

constexpr std::size_t kAppendScanBytes = 128;

}  // namespace

PopupScene::PopupScene(const std::string& program_name, const std::string& termail_name,
                       const std::string& message_name) {
    program = root / program_name + "/";
    termail = root / termail_name + "/";
    message = termail + message_name;
    screen_log = root / "screen.log";
    MakePopupStart({program, termail, message}, {"quilo", "setup"});
}

void PopupScene::WriteIni(const std::vector<std::string>& settings, const std::string& more) {
    // The value tear must match the tearline text in AppendedTagline.
    std::vector<std::string> lines{"AddToTearline=tear"};
    lines.insert(lines.end(), settings.begin(), settings.end());
    WriteFileBytes(program + "QUILO.INI", PopupIniText(termail, lines) + more);
}

void PopupScene::WriteMessageInfo(const std::string& message_file) {
    MessageInfoFields fields;
    fields.message_file = message_file;
    WriteFileBytes(termail + "MSGINFO.SYS", MessageInfoText(fields));
}

// The path must differ from the current one, since the old file is removed after the copy is
// written.
void PopupScene::MoveMessageTo(const std::string& path) {
    WriteFileBytes(path, ReadFileBytes(message));
    std::remove(message.c_str());
    message = path;
    WriteMessageInfo(message);
}

RunResult PopupScene::Run(const std::string& keys,
                          std::vector<std::pair<std::string, std::string>> env) const {
    env.emplace_back("QUILO_SCREEN_LOG", screen_log);
    return RunPopup(program, root.path, keys, {}, std::move(env));
}

std::string AppendedTagline(const std::vector<std::string>& tagline_lines, const std::string& end) {
    std::string bytes = end;
    // One line "x" with end "\n" gives "\n.!. x\n" before the tearline.
    for (const auto& line : tagline_lines) bytes += ".!. " + line + end;
    return bytes + "___ QUILO 1.12 tear" + end;
}

std::string AppendedTo(const std::string& message, const std::vector<std::string>& tagline_lines) {
    // A 200-byte message is searched from offset 72; the size test keeps the unsigned subtraction
    // from wrapping on short ones.
    std::size_t start = message.size() > kAppendScanBytes ? message.size() - kAppendScanBytes : 0;
    std::size_t mark = message.find('\x1A', start);
    const std::string appended = AppendedTagline(tagline_lines, LineEndOf(message));
    if (mark == std::string::npos) return message + appended;
    // A run of marks is cut off; other bytes behind the mark go back behind the tagline.
    bool only_marks = message.find_first_not_of('\x1A', mark) == std::string::npos;
    // The mark itself returns with the bytes behind it: "ab", 1Ah, "cd" becomes "ab", the tagline,
    // 1Ah, "cd".
    return message.substr(0, mark) + appended + (only_marks ? "" : message.substr(mark));
}

std::string Rewritten(const std::string& message) {
    std::string bytes;
    for (const std::string& line : TaglineRuleLines(message, std::string::npos)) bytes += line + LineEndOf(message);
    return bytes;
}
