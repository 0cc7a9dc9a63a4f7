// Section "Settings" of QUILO.INI as one table, in the order the save writes the keys: each
// key, the field it fills and the value a missing key stands for.
#pragma once

#include <array>
#include <cstdint>

#include "settings/setting_field.h"
#include "util/version.h"

struct StoredSetting {
    const char* key;
    SettingField field;
    std::int32_t number_default;  // integers; flags: 0 is "FALSE", any other "TRUE"
    const char* text_default;     // texts and the marker
};

constexpr StoredSetting IntegerSetting(const char* key, std::int32_t SettingsRecord::*member,
                                       std::int32_t default_value) {
    return {key, IntegerField(member), default_value, nullptr};
}
constexpr StoredSetting TextSetting(const char* key, Text SettingsRecord::*member,
                                    const char* default_value) {
    return {key, TextField(member), 0, default_value};
}
constexpr StoredSetting FlagSetting(const char* key, bool SettingsRecord::*member, bool default_value) {
    return {key, FlagField(member), default_value ? 1 : 0, nullptr};
}
constexpr StoredSetting MarkerSetting(const char* key, FixedText<3> SettingsRecord::*member,
                                      const char* default_value) {
    return {key, MarkerField(member), 0, default_value};
}

// The tearline's own words on an ordinary day; the macros are filled in when it is written.
constexpr const char* kDefaultAddToTearline = "Have a nice {DAY}, {FIRSTNAME}!";

// The integers and flags start a fresh record with the same defaults (settings.h).
constexpr std::array kStoredSettings = {
    IntegerSetting("Rev", &SettingsRecord::Rev, kDefaultRev),
    IntegerSetting("RevBar", &SettingsRecord::RevBar, kDefaultRevBar),
    IntegerSetting("RevHigh", &SettingsRecord::RevHigh, kDefaultRevHigh),
    MarkerSetting("Marker", &SettingsRecord::Marker, kDefaultMarker),
    TextSetting("TermailPath", &SettingsRecord::TermailPath, ""),
    IntegerSetting("TerMailCRC", &SettingsRecord::TerMailCRC, kDefaultTerMailCRC),
    IntegerSetting("MaxTagLines", &SettingsRecord::MaxTagLines, kDefaultMaxTagLines),
    TextSetting("YourTown", &SettingsRecord::YourTown, "No town defined"),
    TextSetting("YourCountry", &SettingsRecord::YourCountry, "No country defined"),
    TextSetting("HomePage", &SettingsRecord::HomePage, ""),
    TextSetting("Def", &SettingsRecord::Def, kVersionText),
    TextSetting("RandomFile", &SettingsRecord::RandomFile, kDefaultRandomFile),
    FlagSetting("Tearline", &SettingsRecord::Tearline, kDefaultFlag),
    FlagSetting("LearnMode", &SettingsRecord::LearnMode, kDefaultFlag),
    FlagSetting("AllowLongTaglines", &SettingsRecord::AllowLongTaglines, kDefaultFlag),
    FlagSetting("MsgScan", &SettingsRecord::MsgScan, kDefaultFlag),
    TextSetting("AddToTearline", &SettingsRecord::AddToTearline, kDefaultAddToTearline),
    IntegerSetting("TagWrap", &SettingsRecord::TagWrap, kDefaultTagWrap),
    TextSetting("DefTearLine", &SettingsRecord::DefTearLine, kDefaultDefTearLine),
};
