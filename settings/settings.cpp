#include "settings/settings.h"

#include "platform/files/file_kind.h"
#include "platform/files/files.h"
#include "platform/process/host.h"
#include "settings/ini_store.h"
#include "settings/setting_field.h"
#include "settings/stored_settings.h"
#include "util/calendar.h"
#include "util/paths.h"
#include "util/strings.h"

SettingsRecord Settings;
Text (*SettingsProgramDirectory)() = ProgramDirectory;

namespace {

constexpr const char* kSection = "Settings";
constexpr const char* kSpecialDays = "SpecialDays";

// TRUE in any case and with blanks around it; every other text is false.
bool IsTrue(const Text& value) { return UpperCase(Trim(value)) == "TRUE"; }

void ReadSetting(const StoredSetting& setting) {
    const SettingField& field = setting.field;
    if (field.kind == FieldKind::kInteger) {
        ReadIniInteger(Settings.SettingsFile, kSection, setting.key, Settings.*field.integer,
                       setting.number_default);
        return;
    }
    const char* default_text = field.kind == FieldKind::kFlag
                                   ? (setting.number_default != 0 ? "TRUE" : "FALSE")
                                   : setting.text_default;
    Text value;
    ReadIniString(Settings.SettingsFile, kSection, setting.key, value, default_text);
    if (field.kind == FieldKind::kFlag) Settings.*field.flag = IsTrue(value);
    if (field.kind == FieldKind::kText) Settings.*field.text = value;
    if (field.kind == FieldKind::kMarker) Settings.*field.marker = value;  // holds 3 characters
}

// Entries the run must not overwrite: a refused RandomFile stays as the user wrote it, and
// the day's text stands in for the user's own AddToTearline only for this run.
bool KeptAsStored(const StoredSetting& setting) {
    if (setting.field.text == &SettingsRecord::RandomFile) return !Settings.RandomFileTooLong.empty();
    if (setting.field.text == &SettingsRecord::AddToTearline) return Settings.SpecialDay;
    return false;
}

void WriteSetting(const StoredSetting& setting) {
    if (setting.field.kind == FieldKind::kInteger) {
        WriteIniInteger(Settings.SettingsFile, kSection, setting.key, Settings.*setting.field.integer);
        return;
    }
    WriteIniString(Settings.SettingsFile, kSection, setting.key, FieldText(Settings, setting.field));
}

// Only the file's name and extension count, and it must lie in the program directory. A
// path that does not fit a text is never tried cut: it is refused whole, as is a setting
// longer than a text (cut, its name would be another's).
Text ResolveRandomFile(const Text& configured) {
    Text name = Trim(configured).empty() ? Text(kDefaultRandomFile) : NameExtOf(configured);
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

    for (const StoredSetting& setting : kStoredSettings) ReadSetting(setting);
    AddBackslash(Settings.TermailPath);
    Settings.TermailPath = RealCaseDirectory(Settings.TermailPath);
    Settings.RandomFile = ResolveRandomFile(Settings.RandomFile);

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
    AddBackslash(Settings.TermailPath);
    Settings.TermailPath = RealCaseDirectory(Settings.TermailPath);
    for (const StoredSetting& setting : kStoredSettings) {
        if (!KeptAsStored(setting)) WriteSetting(setting);
    }
}

std::string TermailPathTooLongText() {
    return "The TerMail path is longer than " + std::to_string(kLongestTermailPath) +
           " characters: " + Settings.TermailPath.Str();
}

void WriteEchoEntry(const Text& area, const Text& file_name) {
    WriteIniString(Settings.SettingsFile, "Echo", area, file_name);
}
