#include "setup/termail_scan.h"

#include <vector>

#include "platform/files/files.h"
#include "platform/files/text_file.h"
#include "platform/terminal/console.h"
#include "settings/ini_store.h"
#include "settings/settings.h"
#include "setup/setup_error.h"
#include "setup/setup_rules.h"
#include "util/strings.h"

namespace {

// The value of a TerMail line starts in this column.
constexpr int kValueColumn = 13;
// What a group gets when no group rule names it.
constexpr const char* kDefaultTagFile = "QUILO.TAG";
// The e-mail address stands this many lines after the USER line.
constexpr std::size_t kEmailLineOffset = 10;

struct Zone {
    const char* number;
    const char* name;
};
constexpr Zone kZones[] = {
    {"1", "Usa"},    {"2", "Europe"}, {"3", "Australia"}, {"4", "Latin America"},
    {"5", "Africa"}, {"6", "Asia"},   {"77", "LifeNet"},  {"115", "PascalNet"},
};

using ConfigLines = std::vector<Text>;

int ReadConfigLines(const Text& name, ConfigLines& lines, std::string& failure) {
    TextFile file;
    int status = OpenToRead(name, file, failure);
    if (status != kDosOk) return status;
    Text line;
    while (status == kDosOk && !TextEof(file)) {
        status = TextReadLine(file, line);
        if (status == kDosOk) lines.push_back(line);
    }
    int closing = TextClose(file);
    if (status == kDosOk) status = closing;
    if (status != kDosOk) failure = FailureText("read", name, status);
    return status;
}

// Past the end of the file a line is empty.
Text LineAt(const ConfigLines& lines, std::size_t index) {
    return index < lines.size() ? lines[index] : Text();
}

// Only the start of the line counts, in any letter case; no blank may come first.
bool StartsWith(const Text& line, std::string_view keyword) {
    return UpperCase(Copy(line, 1, static_cast<int>(keyword.size()))) == keyword;
}

Text ValueOf(const Text& line) { return Copy(line, kValueColumn, Text::kMax); }

// A word that is no number, or no word at all, is colour 0.
std::int32_t ColourOf(const Text& word) {
    std::int32_t value = 0;
    return ConvertIniInteger(word, value) ? value : 0;
}

void TakeColours(SettingsRecord& settings, const Text& line) {
    Text words = Trim(Copy(line, 7, Text::kMax));
    settings.Rev = ColourOf(WordAt(words, 3));
    settings.RevHigh = ColourOf(WordAt(words, 8));
    settings.RevBar = ColourOf(WordAt(words, 9));
}

// Returns the index of the block's e-mail line, which is still looked at for DESC.
std::size_t TakeUser(SetupRun& run, const ConfigLines& lines, std::size_t user_line) {
    const Text& file = run.settings.SettingsFile;
    Text section = "User_" + WordAt(lines[user_line], 2);
    std::size_t email_line = user_line + kEmailLineOffset;
    WriteIniString(run.settings_file, file, section, "Name", ValueOf(LineAt(lines, user_line + 1)));
    WriteIniString(run.settings_file, file, section, "Address", ValueOf(LineAt(lines, user_line + 2)));
    WriteIniString(run.settings_file, file, section, "Email", ValueOf(LineAt(lines, email_line)));
    return email_line;
}

// A DESC line: every rule in order may set the area's and the group's tagline file; later
// rules overwrite earlier ones. Without rules nothing is written.
void TakeArea(SetupRun& run, const Text& line) {
    IniStore& store = run.settings_file;
    const Text& file = run.settings.SettingsFile;
    Text area = WordAt(line, 2);
    Text group = WordAt(line, 4);
    Text area_window = PatternWindow(area);
    Text group_window = PatternWindow(group);
    // The group's entry as the settings file holds it: each of the 100 rules asks for it, so
    // it is looked up again only after a write. Any write counts, the group's own default
    // included: a group key that no lookup finds (";NET" makes a comment line) stays missing,
    // and an area key that begins with "[" is a header that may come before [Group].
    Text group_file;
    bool group_file_known = false;
    for (const SetupRule& rule : run.rules.SetupRules) {
        if (rule.group && PatternMatches(rule.pattern, group_window)) {
            WriteIniString(store, file, "Group", group, rule.tag_file);
            group_file_known = false;
        }
        // Group rules are tried on the area's own name as well.
        if (PatternMatches(rule.pattern, area_window)) {
            Text current;
            ReadIniString(store, file, "Echo", area, current, "");
            // An equal file name keeps the letter case it has; only the key takes the area's.
            WriteIniString(store, file, "Echo", area, UpperCase(current) == rule.tag_file ? current : rule.tag_file);
            group_file_known = false;
        }
        if (!group_file_known) {
            ReadIniString(store, file, "Group", group, group_file, "");
            group_file_known = true;
        }
        if (group_file.empty()) {
            WriteIniString(store, file, "Group", group, kDefaultTagFile);
            group_file_known = false;
        }
    }
}

}  // namespace

int ScanTermailConfig(SetupRun& run, const Text& path, std::string& failure) {
    ConsoleWriteLine("\xFE Searching for TerMail settings");
    ConfigLines lines;
    int status = ReadConfigLines(path + "TM.CFG", lines, failure);
    if (status != kDosOk) return status;

    for (std::size_t i = 0; i < lines.size(); ++i) {
        Text line = lines[i];
        if (StartsWith(line, "COLORS")) {
            TakeColours(run.settings, line);
            continue;
        }
        if (StartsWith(line, "USER")) {
            i = TakeUser(run, lines, i);
            line = LineAt(lines, i);
        }
        if (StartsWith(line, "DESC")) TakeArea(run, line);
    }

    for (const Zone& zone : kZones)
        WriteIniString(run.settings_file, run.settings.SettingsFile, "Zones", zone.number, zone.name);
    return kDosOk;
}
