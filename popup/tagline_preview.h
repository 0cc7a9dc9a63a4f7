// The preview the picker shows under its list: the tagline under the bar as the message would
// get it if it were chosen now.
#pragma once

#include "picker/picker_state.h"
#include "popup/run_record.h"
#include "settings/settings.h"

// The lines of a tagline as the append writes them: its macros filled in from the run and
// from the settings with the picker's toggles in force (its {DEF} as D left it), the markers
// applied, split or wrapped behind the marker. {RANDOM} keeps its name: its line is drawn
// only for the append. run and settings must outlive the preview.
TaglinePreview PreviewOfAppend(const PopupRunRecord& run, const SettingsRecord& settings);
