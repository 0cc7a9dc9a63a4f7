// What the set-up program takes from the mail reader's TM.CFG: the picker's colours, the
// user identities, a tagline file for every area and group by the rules, and the zones.
#pragma once

#include <string>

#include "platform/text/text.h"
#include "setup/setup_run.h"

// Reads path + "TM.CFG" (path is TermailPath: empty or ending in a separator) and writes
// what it finds by the run's rules into its settings and its settings file. The whole file
// is read before anything is written: when it cannot be opened or read, the result is the
// DOS error, failure names what failed, and neither the settings nor the file has changed.
int ScanTermailConfig(SetupRun& run, const Text& path, std::string& failure);
