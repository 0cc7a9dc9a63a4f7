// The message's change for the chosen tagline, under the message's lock: the rewrite with the
// tagline behind it put in the message's place, or else the tagline appended to the message.
#pragma once

#include "platform/text/text.h"
#include "popup/run_record.h"
#include "settings/settings.h"

// Puts the tagline (its macros expanded) and the tearline after the message that the run's
// message info names. Returns the DOS error of a rewrite that failed to write (a full disk),
// or 0; a failed append ends the run with the run-time error report.
int ChangeMessage(const Text& tagline, const PopupRunRecord& run, const SettingsRecord& settings);
