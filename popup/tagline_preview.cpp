/*
 * Wraps macro expansion and line layout in a callable that the picker can run again for each
 * tagline and toggle state.
 */
#include "popup/tagline_preview.h"

#include "popup/macros.h"
#include "popup/message_rewrite.h"

TaglinePreview PreviewOfAppend(const PopupRunRecord& run, const SettingsRecord& settings) {
    return [&run, &settings](const Text& tagline, const PickerToggles& toggles) {
        // A fresh copy for each call, so toggles never reach the caller's settings.
        SettingsRecord in_force = settings;
        CopyPickerToggles(toggles, in_force);
        return TaglineLines(ExpandMacros(tagline, run, in_force, nullptr, RandomMacro::kNamed),
                            in_force);
    };
}
