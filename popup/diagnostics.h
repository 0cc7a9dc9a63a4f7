// The two diagnostic screens: what this run took from the message and from QUILO.INI.
#pragma once

#include "popup/run_record.h"
#include "settings/settings.h"

void ShowMessageSettings(const MessageInfoRecord& message);
void ShowIniSettings(const SettingsRecord& settings);
