/*
 * Reads a record's member through the one pointer that the field's kind selects, and gives it as
 * text.
 */
#include "settings/setting_field.h"

#include "util/strings.h"

Text FieldText(const SettingsRecord& settings, const SettingField& field) {
    switch (field.kind) {
        case FieldKind::kInteger: return IntToStr(settings.*field.integer);
        case FieldKind::kText: return settings.*field.text;
        case FieldKind::kFlag: return settings.*field.flag ? "TRUE" : "FALSE";
        case FieldKind::kMarker: return Text(settings.*field.marker);
    }
    // Reached only by a kind outside the four enumerators.
    return Text();
}
