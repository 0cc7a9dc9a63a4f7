// The Settings record that QUILO and SETUP share: section "Settings" of QUILO.INI in the
// programs' own directory, with the values derived at load.
#pragma once

#include <cstdint>
#include <string>

#include "platform/text/text.h"
#include "settings/ini_store.h"
#include "util/calendar.h"

// Every name built of the programs' directory is a text of 255 characters; the longest is the
// mail reader's after-edit line, "AfterEdit " + directory + "quilo".
constexpr int kLongestProgramPath = 255 - 15;
// Built of TermailPath, the longest name is TermailPath + "MSGINFO.SYS".
constexpr int kLongestTermailPath = 255 - 11;

// The defaults of the stored integers and flags: a fresh record holds them, and the load
// falls back on them when the file has no entry. The texts' defaults are in the table of
// stored settings (stored_settings.h), but for the three that other code needs too.
constexpr std::int32_t kDefaultRev = 23;
constexpr std::int32_t kDefaultRevBar = 7;
constexpr std::int32_t kDefaultRevHigh = 27;
constexpr std::int32_t kDefaultTerMailCRC = 0;
constexpr std::int32_t kDefaultMaxTagLines = 2000;
constexpr std::int32_t kDefaultTagWrap = 75;
constexpr bool kDefaultFlag = true;  // every stored flag
// Also the file an empty RandomFile stands for.
constexpr const char* kDefaultRandomFile = "SMILE.TXT";
// Read for its own form by the editor hook as well.
constexpr const char* kDefaultMarker = ".!.";
constexpr const char* kDefaultDefTearLine = "___";

struct SettingsRecord {
    // Derived at load, never stored.
    Text ProgramPath;  // the programs' directory, with its trailing separator
    // The programs' directory is longer than kLongestProgramPath: cut, it would name other
    // files, so nothing is loaded and the program must end (its caller reports it).
    bool ProgramPathTooLong = false;
    // RandomFile named a file whose path in the programs' directory does not fit a text, or
    // was longer than a text itself: the name as configured (its first 255 characters), for
    // the caller to report. RandomFile is empty for the run, and the stored entry is left as
    // it stands.
    Text RandomFileTooLong;
    Text SettingsFile;          // ProgramPath + "QUILO": the name every settings access uses
    bool TermailChanged = false;
    bool SpecialDay = false;
    Text SpecialDayText;

    // Stored in section "Settings". Integers are read back as signed 16-bit values.
    std::int32_t Rev = kDefaultRev;
    std::int32_t RevBar = kDefaultRevBar;
    std::int32_t RevHigh = kDefaultRevHigh;
    FixedText<3> Marker;
    Text TermailPath;
    std::int32_t TerMailCRC = kDefaultTerMailCRC;
    std::int32_t MaxTagLines = kDefaultMaxTagLines;
    Text YourTown;
    Text YourCountry;
    Text HomePage;
    Text Def;
    Text RandomFile;
    bool Tearline = kDefaultFlag;
    Text DefTearLine;
    bool AllowLongTaglines = kDefaultFlag;
    bool MsgScan = kDefaultFlag;
    bool LearnMode = kDefaultFlag;
    Text AddToTearline;
    std::int32_t TagWrap = kDefaultTagWrap;

    // Filled by the pop-up from the message's area and group; never stored.
    Text TagFile;
    // The area's own file was no file to use: learn mode keeps the area's entry as it is.
    bool AreaFileRefused = false;
    Text Name;
    Text Address;
    Text Email;
    Text ToZone;
    Text FromZone;
};

// "The TerMail path is longer than 244 characters: " and TermailPath.
std::string TermailPathTooLongText(const SettingsRecord& settings);

// Fills every field but the pop-up's six from the settings file in program_directory (the
// program's own directory, with its trailing separator) as the store holds it, the special
// days of today and the fingerprint of TermailPath + "TM.CFG".
void LoadSettings(SettingsRecord& settings, IniStore& store, const Text& program_directory,
                  DayNumber today);

// Writes section "Settings" into the store's cache of the settings file (on disk at the commit).
void SaveSettings(SettingsRecord& settings, IniStore& store);

// The entry Area=FileName of section "Echo": the tagline file learnt for an area.
void WriteEchoEntry(const SettingsRecord& settings, IniStore& store, const Text& area,
                    const Text& file_name);

// The fingerprint of a file: its size times its packed DOS date-and-time stamp, low 16
// bits, signed. 0 when the file cannot be found.
std::int16_t TmCfgFingerprint(const Text& path);
