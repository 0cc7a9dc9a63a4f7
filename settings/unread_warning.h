// The line that says the settings file is there but could not be read (a device or a FIFO
// in its place, a line too long to hold, a read error): the run goes on with the defaults,
// and the file is left as it is.
#pragma once

#include "settings/ini_store.h"

// "■ Warning: settings not read: PATH: REASON" when the settings file failed to load;
// nothing otherwise.
void WarnSettingsNotRead(const IniStore& store);
