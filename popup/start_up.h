// The pop-up's start-up: the host's services, the calendar and the settings in their order,
// then the colour text screen. A test program that stands in for the pop-up starts the same
// way.
#pragma once

#include "screen/cursor.h"
#include "settings/ini_store.h"
#include "settings/settings.h"
#include "util/calendar.h"

// Ends the run when it was started from the installed program directory or from one too long
// to use, and says so when QUILO.INI is there but cannot be read. From here on the settings
// file is committed at every end of the run.
void StartUp(SettingsRecord& settings, IniStore& settings_file, CalendarRecord& calendar,
             CursorRecord& cursor);
