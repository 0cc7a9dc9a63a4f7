/*
 * Builds the text of MSGINFO.SYS and QUILO.INI, lays out the two directories that a pop-up run
 * starts from, and runs the program in them. The text functions only return lines or CR LF bytes;
 * MakePopupStart puts those bytes on disk, and RunPopup then starts the copied program. Paths are
 * made by plain concatenation, so the directory strings must end in a separator.
 */
#include "tests/support/popup_start.h"

namespace {

// A label padded to the 14 columns before the value.
std::string InfoLine(std::string label, const std::string& value) {
    // resize cuts as well as pads, so the value begins at column 15 whatever the label: "Format"
    // gets eight blanks.
    label.resize(14, ' ');
    return label + value;
}

}  // namespace

std::vector<std::string> MessageInfoLines(const MessageInfoFields& f) {
    // In the file's order.
    const std::pair<const char*, const std::string*> fields[] = {
        {"Format", &f.format},           {"MessageFile", &f.message_file},
        {"From", &f.sender},             {"To", &f.receiver},
        {"Subject", &f.subject},         {"Date", &f.date},
        {"Time", &f.time},               {"Area", &f.area},
        {"AreaDesc", &f.area_description}, {"Origin", &f.origin},
        {"FromAddress", &f.sender_address}, {"ToAddress", &f.receiver_address},
        {"Group", &f.group},             {"Spare", &f.spare},
    };
    std::vector<std::string> lines;
    // The table holds pointers into f, which live long enough because the lines are built before
    // the return. An empty value still gives its line, so each field keeps its place in the file.
    for (const auto& [label, value] : fields) lines.push_back(InfoLine(label, *value));
    return lines;
}

std::string MessageInfoText(const MessageInfoFields& fields) { return CrLfLines(MessageInfoLines(fields)); }

std::string PopupIniText(const std::string& termail, const std::vector<std::string>& settings) {
    std::vector<std::string> lines{"[Settings]", "TermailPath=" + termail};
    lines.insert(lines.end(), settings.begin(), settings.end());
    return CrLfLines(lines);
}

void MakePopupStart(const PopupStart& start, const std::vector<std::string>& programs) {
    // Both directories are made before the copies and files that go into them; none is made here
    // for start.message.
    MakeDirectory(start.program);
    MakeDirectory(start.termail);
    CopyPrograms(start.program, programs);
    WriteFileBytes(start.program + "QUILO.TAG", kDefaultTaglines);
    WriteFileBytes(start.program + "QUILO.INI", PopupIniText(start.termail, {"AddToTearline=tear"}));
    MessageInfoFields fields;
    fields.message_file = start.message;
    WriteFileBytes(start.termail + "MSGINFO.SYS", MessageInfoText(fields));
    WriteFileBytes(start.message, kDefaultMessage);
}

RunResult RunPopup(const std::string& program, const std::string& cwd, const std::string& keys,
                   std::vector<std::string> args, std::vector<std::pair<std::string, std::string>> env) {
    ProgramRun run;
    run.args = std::move(args);
    run.input = keys;
    run.cwd = cwd;
    run.env = std::move(env);
    run.timeout_seconds = 60;
    return RunProgram(program + "quilo", run);
}
