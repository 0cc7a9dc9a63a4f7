// The line that says the settings file could not be written at the end of a run, so that a
// user whose program directory is not writable learns why toggles and learnt areas are gone.
#pragma once

#include "settings/ini_store.h"

// "■ Warning: settings not saved: PATH: REASON", from the store's last failed commit.
void WarnSettingsNotSaved(const IniStore& store);
