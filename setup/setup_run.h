// What one run of the set-up program works on: the settings as it loaded and changes them,
// the settings file that it writes them into, and the rules of SETUP.CFG.
#pragma once

#include "settings/ini_store.h"
#include "settings/settings.h"
#include "setup/setup_rules.h"

struct SetupRun {
    SettingsRecord settings;
    IniStore settings_file;
    SetupRuleSet rules;
};
