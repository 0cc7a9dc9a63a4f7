#include "settings/settings.h"

#include "platform/file_kind.h"
#include "platform/files.h"
#include "platform/host.h"
#include "settings/ini_store.h"
#include "util/calendar.h"
#include "util/paths.h"
#include "util/strings.h"
#include "util/version.h"

SettingsRecord Settings;
Text (*SettingsProgramDirectory)() = ProgramDirectory;

namespace {

constexpr const char* kSection = "Settings";
constexpr const char* kSpecialDays = "SpecialDays";
// The tearline's own words on an ordinary day; the macros are filled in when it is written.
constexpr const char* kDefaultAddToTearline = "Have a nice {DAY}, {FIRSTNAME}!";

std::int32_t ReadInteger(const char* key, std::int32_t default_value) {
    std::int32_t value = 0;
    ReadIniInteger(Settings.SettingsFile, kSection, key, value, default_value);
    return value;
}

Text ReadText(const char* key, const char* default_value) {
    Text value;
    ReadIniString(Settings.SettingsFile, kSection, key, value, default_value);
    return value;
}

// TRUE in any case and with blanks around it; every other text is false.
bool ReadFlag(const char* key) { return UpperCase(Trim(ReadText(key, "TRUE"))) == "TRUE"; }

void WriteInteger(const char* key, std::int32_t value) {
    WriteIniInteger(Settings.SettingsFile, kSection, key, value);
}
void WriteText(const char* key, const Text& value) {
    WriteIniString(Settings.SettingsFile, kSection, key, value);
}
void WriteFlag(const char* key, bool value) { WriteText(key, value ? "TRUE" : "FALSE"); }

// Only the file's name and extension count, and it must lie in the program directory. A
// path that does not fit a text is never tried cut: it is refused whole, as is a setting
// longer than a text (cut, its name would be another's).
Text ResolveRandomFile(const Text& configured) {
    Text name = Trim(configured).empty() ? Text("SMILE.TXT") : NameExtOf(configured);
    Text resolved;
    bool setting_cut = IniValueLength(Settings.SettingsFile, kSection, "RandomFile") > Text::kMax;
    if (setting_cut || !JoinPathWhole(Settings.ProgramPath, name, resolved)) {
        Settings.RandomFileTooLong = configured;
        return Text();
    }
    return FileExists(resolved) ? resolved : Text();
}

// The [SpecialDays] text for Today; a later match replaces an earlier one.
Text SpecialDayTextFor(DayNumber day) {
    Text text;
    if (IsXmas(day)) ReadIniString(Settings.SettingsFile, kSpecialDays, "Xmas", text, "");
    if (IsNewYear(day)) ReadIniString(Settings.SettingsFile, kSpecialDays, "NewYear", text, "");
    if (IsEaster(day)) ReadIniString(Settings.SettingsFile, kSpecialDays, "Easter", text, "");
    return text;
}

}  // namespace

namespace {

// The mail reader's directory as the path of the directory found, in its real case, with a
// trailing separator; a directory that is not there stays as it is stored, so that an entry
// an older version upper-cased still resolves through the case-insensitive lookup.
Text RealCaseDirectory(const Text& directory) {
    const std::string resolved = ResolvePath(directory.View());
    // One character is left for the trailing separator.
    if (resolved.size() >= Text::kMax || FileKindOf(resolved) != FileKind::kDirectory) return directory;
    Text real(resolved);
    AddBackslash(real);
    return real;
}

}  // namespace

void LoadSettings() {
    Text directory = SettingsProgramDirectory();
    Settings.ProgramPathTooLong = static_cast<int>(directory.size()) > kLongestProgramPath;
    Settings.RandomFileTooLong.Clear();
    if (Settings.ProgramPathTooLong) return;
    Settings.ProgramPath = directory;
    Settings.SettingsFile = Settings.ProgramPath + "QUILO";

    Settings.TerMailCRC = ReadInteger("TerMailCRC", 0);
    Settings.Rev = ReadInteger("Rev", 23);
    Settings.RevBar = ReadInteger("RevBar", 7);
    Settings.RevHigh = ReadInteger("RevHigh", 27);
    Settings.Marker = ReadText("Marker", ".!.");  // the field holds 3 characters
    Settings.TermailPath = ReadText("TermailPath", "");
    AddBackslash(Settings.TermailPath);
    Settings.TermailPath = RealCaseDirectory(Settings.TermailPath);
    Settings.MaxTagLines = ReadInteger("MaxTagLines", 2000);
    Settings.YourTown = ReadText("YourTown", "No town defined");
    Settings.RandomFile = ReadText("RandomFile", "SMILE.TXT");
    Settings.YourCountry = ReadText("YourCountry", "No country defined");
    Settings.HomePage = ReadText("HomePage", "");
    Settings.Def = ReadText("Def", kVersionText);
    Settings.RandomFile = ResolveRandomFile(Settings.RandomFile);

    Settings.Tearline = ReadFlag("Tearline");
    Settings.DefTearLine = ReadText("DefTearLine", "___");
    Settings.AllowLongTaglines = ReadFlag("AllowLongTaglines");
    Settings.MsgScan = ReadFlag("MsgScan");
    Settings.LearnMode = ReadFlag("LearnMode");
    Settings.AddToTearline = ReadText("AddToTearline", kDefaultAddToTearline);
    Settings.TagWrap = ReadInteger("TagWrap", 75);

    Settings.SpecialDayText = SpecialDayTextFor(Today);
    Settings.SpecialDay = !Trim(Settings.SpecialDayText).empty();
    if (Settings.SpecialDay) {
        Settings.Tearline = true;
        Settings.AddToTearline = Settings.SpecialDayText;
    }

    // A stored 0 means no fingerprint yet: nothing to compare with. A TM.CFG path that does
    // not fit a text names no file, as a missing one.
    Text configuration;
    std::int16_t fingerprint = JoinPathWhole(Settings.TermailPath, "TM.CFG", configuration)
                                   ? TmCfgFingerprint(configuration)
                                   : 0;
    Settings.TermailChanged =
        Settings.TerMailCRC != 0 && static_cast<std::int16_t>(Settings.TerMailCRC) != fingerprint;
    Settings.TerMailCRC = fingerprint;
}

void SaveSettings() {
    WriteInteger("Rev", Settings.Rev);
    WriteInteger("RevBar", Settings.RevBar);
    WriteInteger("RevHigh", Settings.RevHigh);
    WriteText("Marker", Settings.Marker);
    AddBackslash(Settings.TermailPath);
    Settings.TermailPath = RealCaseDirectory(Settings.TermailPath);
    WriteText("TermailPath", Settings.TermailPath);
    WriteInteger("TerMailCRC", Settings.TerMailCRC);
    WriteInteger("MaxTagLines", Settings.MaxTagLines);
    WriteText("YourTown", Settings.YourTown);
    WriteText("YourCountry", Settings.YourCountry);
    WriteText("HomePage", Settings.HomePage);
    WriteText("Def", Settings.Def);
    // A refused setting is left in the file as the user wrote it.
    if (Settings.RandomFileTooLong.empty()) WriteText("RandomFile", Settings.RandomFile);
    WriteFlag("Tearline", Settings.Tearline);
    WriteFlag("LearnMode", Settings.LearnMode);
    WriteFlag("AllowLongTaglines", Settings.AllowLongTaglines);
    WriteFlag("MsgScan", Settings.MsgScan);
    // The day's text stands in for the user's own only for this run.
    if (!Settings.SpecialDay) WriteText("AddToTearline", Settings.AddToTearline);
    WriteInteger("TagWrap", Settings.TagWrap);
    WriteText("DefTearLine", Settings.DefTearLine);
}

std::string TermailPathTooLongText() {
    return "The TerMail path is longer than " + std::to_string(kLongestTermailPath) +
           " characters: " + Settings.TermailPath.Str();
}

void WriteEchoEntry(const Text& area, const Text& file_name) {
    WriteIniString(Settings.SettingsFile, "Echo", area, file_name);
}
