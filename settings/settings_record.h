// The Settings record that QUILO and SETUP share, section "Settings" of QUILO.INI with the
// values derived at load, and the defaults of its stored values: the record alone, for the
// table of its stored fields (stored_settings.h) and the load and save (settings.h).
#pragma once

#include <cstdint>

#include "platform/text/text.h"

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
