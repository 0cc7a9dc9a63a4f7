// The load and the save of the Settings record that QUILO and SETUP share (settings_record.h):
// section "Settings" of QUILO.INI in the programs' own directory.
#pragma once

#include <cstdint>
#include <string>

#include "platform/text/text.h"
#include "settings/ini_store.h"
#include "settings/settings_record.h"
#include "util/calendar.h"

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
