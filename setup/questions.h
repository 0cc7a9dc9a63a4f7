// The set-up program's questions: town, country, home page, the mail reader's directory,
// and whether to hook the pop-up into TM.CFG.
#pragma once

#include "settings/settings.h"

// Asks in that order and changes YourTown, YourCountry, HomePage and TermailPath of the
// settings. An empty answer at any of the first four ends the program as cancelled, with
// nothing written.
void AskQuestions(SettingsRecord& settings);
