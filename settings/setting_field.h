// A field of the Settings record named by its member, with its kind, so that the load, the
// save and the settings listing walk one table of fields instead of writing each one out.
#pragma once

#include <cstdint>

#include "settings/settings_record.h"

enum class FieldKind { kInteger, kText, kFlag, kMarker };

// Only the member of the field's kind is set.
struct SettingField {
    FieldKind kind;
    std::int32_t SettingsRecord::*integer = nullptr;
    Text SettingsRecord::*text = nullptr;
    bool SettingsRecord::*flag = nullptr;
    FixedText<3> SettingsRecord::*marker = nullptr;
};

constexpr SettingField IntegerField(std::int32_t SettingsRecord::*member) {
    return {FieldKind::kInteger, member, nullptr, nullptr, nullptr};
}
constexpr SettingField TextField(Text SettingsRecord::*member) {
    return {FieldKind::kText, nullptr, member, nullptr, nullptr};
}
constexpr SettingField FlagField(bool SettingsRecord::*member) {
    return {FieldKind::kFlag, nullptr, nullptr, member, nullptr};
}
constexpr SettingField MarkerField(FixedText<3> SettingsRecord::*member) {
    return {FieldKind::kMarker, nullptr, nullptr, nullptr, member};
}

// The field as text: integers in decimal, flags "TRUE" or "FALSE".
Text FieldText(const SettingsRecord& settings, const SettingField& field);
