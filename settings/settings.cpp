#include "settings/settings.h"

#include "platform/files/file_kind.h"
#include "platform/files/files.h"
#include "settings/ini_store.h"
#include "settings/setting_field.h"
#include "settings/stored_settings.h"
#include "util/calendar.h"
#include "util/paths.h"
#include "util/strings.h"

namespace {

constexpr const char* kSection = "Settings";
constexpr const char* kSpecialDays = "SpecialDays";

// TRUE in any case and with blanks around it; every other text is false.
bool IsTrue(const Text& value) { return UpperCase(Trim(value)) == "TRUE"; }

void ReadSetting(SettingsRecord& settings, IniStore& store, const StoredSetting& setting) {
    const SettingField& field = setting.field;
    if (field.kind == FieldKind::kInteger) {
        ReadIniInteger(store, settings.SettingsFile, kSection, setting.key, settings.*field.integer,
                       setting.number_default);
        return;
    }
    const char* default_text = field.kind == FieldKind::kFlag
                                   ? (setting.number_default != 0 ? "TRUE" : "FALSE")
                                   : setting.text_default;
    Text value;
    ReadIniString(store, settings.SettingsFile, kSection, setting.key, value, default_text);
    if (field.kind == FieldKind::kFlag) settings.*field.flag = IsTrue(value);
    if (field.kind == FieldKind::kText) settings.*field.text = value;
    if (field.kind == FieldKind::kMarker) settings.*field.marker = value;  // holds 3 characters
}

// Entries the run must not overwrite: a refused RandomFile stays as the user wrote it, and
// the day's text stands in for the user's own AddToTearline only for this run.
bool KeptAsStored(const SettingsRecord& settings, const StoredSetting& setting) {
    if (setting.field.text == &SettingsRecord::RandomFile) return !settings.RandomFileTooLong.empty();
    if (setting.field.text == &SettingsRecord::AddToTearline) return settings.SpecialDay;
    return false;
}

void WriteSetting(const SettingsRecord& settings, IniStore& store, const StoredSetting& setting) {
    if (setting.field.kind == FieldKind::kInteger) {
        WriteIniInteger(store, settings.SettingsFile, kSection, setting.key, settings.*setting.field.integer);
        return;
    }
    WriteIniString(store, settings.SettingsFile, kSection, setting.key, FieldText(settings, setting.field));
}

// Only the file's name and extension count, and it must lie in the program directory. A
// path that does not fit a text is never tried cut: it is refused whole, as is a setting
// longer than a text (cut, its name would be another's).
Text ResolveRandomFile(SettingsRecord& settings, IniStore& store) {
    const Text configured = settings.RandomFile;
    Text name = Trim(configured).empty() ? Text(kDefaultRandomFile) : NameExtOf(configured);
    Text resolved;
    bool setting_cut = IniValueLength(store, settings.SettingsFile, kSection, "RandomFile") > Text::kMax;
    if (setting_cut || !JoinPathWhole(settings.ProgramPath, name, resolved)) {
        settings.RandomFileTooLong = configured;
        return Text();
    }
    return FileExists(resolved) ? resolved : Text();
}

// The [SpecialDays] text for the day; a later match replaces an earlier one.
Text SpecialDayTextFor(const SettingsRecord& settings, IniStore& store, DayNumber day) {
    Text text;
    if (IsXmas(day)) ReadIniString(store, settings.SettingsFile, kSpecialDays, "Xmas", text, "");
    if (IsNewYear(day)) ReadIniString(store, settings.SettingsFile, kSpecialDays, "NewYear", text, "");
    if (IsEaster(day)) ReadIniString(store, settings.SettingsFile, kSpecialDays, "Easter", text, "");
    return text;
}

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

// A stored 0 means no fingerprint yet: nothing to compare with. A TM.CFG path that does
// not fit a text names no file, as a missing one.
void TakeTmCfgFingerprint(SettingsRecord& settings) {
    Text configuration;
    std::int16_t fingerprint = JoinPathWhole(settings.TermailPath, "TM.CFG", configuration)
                                   ? TmCfgFingerprint(configuration)
                                   : 0;
    settings.TermailChanged =
        settings.TerMailCRC != 0 && static_cast<std::int16_t>(settings.TerMailCRC) != fingerprint;
    settings.TerMailCRC = fingerprint;
}

}  // namespace

void LoadSettings(SettingsRecord& settings, IniStore& store, const Text& program_directory,
                  DayNumber today) {
    settings.ProgramPathTooLong = static_cast<int>(program_directory.size()) > kLongestProgramPath;
    settings.RandomFileTooLong.Clear();
    if (settings.ProgramPathTooLong) return;
    settings.ProgramPath = program_directory;
    settings.SettingsFile = settings.ProgramPath + "QUILO";

    for (const StoredSetting& setting : kStoredSettings) ReadSetting(settings, store, setting);
    AddBackslash(settings.TermailPath);
    settings.TermailPath = RealCaseDirectory(settings.TermailPath);
    settings.RandomFile = ResolveRandomFile(settings, store);

    settings.SpecialDayText = SpecialDayTextFor(settings, store, today);
    settings.SpecialDay = !Trim(settings.SpecialDayText).empty();
    if (settings.SpecialDay) {
        settings.Tearline = true;
        settings.AddToTearline = settings.SpecialDayText;
    }
    TakeTmCfgFingerprint(settings);
}

void SaveSettings(SettingsRecord& settings, IniStore& store) {
    AddBackslash(settings.TermailPath);
    settings.TermailPath = RealCaseDirectory(settings.TermailPath);
    for (const StoredSetting& setting : kStoredSettings) {
        if (!KeptAsStored(settings, setting)) WriteSetting(settings, store, setting);
    }
}

std::string TermailPathTooLongText(const SettingsRecord& settings) {
    return "The TerMail path is longer than " + std::to_string(kLongestTermailPath) +
           " characters: " + settings.TermailPath.Str();
}

void WriteEchoEntry(const SettingsRecord& settings, IniStore& store, const Text& area,
                    const Text& file_name) {
    WriteIniString(store, settings.SettingsFile, "Echo", area, file_name);
}
