/*
 * Lays out the start directories of a pop-up run, rewrites the files in them, starts the program
 * and builds the bytes it is expected to append. SetUp has to come first, since the writers and
 * Run take their paths from the members it fills.
 */
#include "tests/popup/popup_fixture.h"

void PopupTest::SetUp() {
    program = root / "prog/";
    termail = root / "tm/";
    message = termail + "MSG00001.TXT";
    MakePopupStart({program, termail, message}, {"quilo"});
}

void PopupTest::WriteIni(const std::vector<std::string>& settings,
                         const std::vector<std::vector<std::string>>& sections) {
    // The settings go first because an INI line belongs to the header above it; after a section
    // they would count as that section's.
    std::vector<std::string> lines = settings;
    for (const auto& section : sections) lines.insert(lines.end(), section.begin(), section.end());
    WriteFileBytes(program + "QUILO.INI", PopupIniText(termail, lines));
}

void PopupTest::WriteTaglines(const std::string& name, const std::vector<std::string>& lines) {
    WriteFileBytes(program + name, CrLfLines(lines));
}

std::vector<std::string> PopupTest::MessageInfoLines(MessageInfoFields fields) const {
    if (fields.message_file.empty()) fields.message_file = message;
    // The "::" picks the free function; without it the member would call itself without end.
    return ::MessageInfoLines(fields);
}

void PopupTest::WriteMessageInfo(const MessageInfoFields& f) {
    WriteFileBytes(termail + "MSGINFO.SYS", CrLfLines(MessageInfoLines(f)));
}

void PopupTest::WriteMessage(const std::string& bytes) { WriteFileBytes(message, bytes); }

RunResult PopupTest::Run(const std::string& keys, std::vector<std::string> args,
                         std::vector<std::pair<std::string, std::string>> env) {
    return RunPopup(program, root.path, keys, std::move(args), std::move(env));
}

// With "First tagline" and "tear" the result is an empty line, ".!. First tagline" and "___ QUILO
// 1.12 tear"; an empty tearline leaves out the last.
std::string Appended(const std::vector<std::string>& tagline_lines, const std::string& tearline) {
    std::string bytes = "\r\n";
    for (const auto& line : tagline_lines) bytes += ".!. " + line + "\r\n";
    if (!tearline.empty()) bytes += "___ QUILO 1.12 " + tearline + "\r\n";
    return bytes;
}
