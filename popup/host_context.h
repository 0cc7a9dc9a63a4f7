// The host's message context: the start-up checks, MSGINFO.SYS, and the choice of the
// tagline file and the user identity for this message.
#pragma once

#include "platform/text/text.h"
#include "popup/run_record.h"
#include "settings/ini_store.h"
#include "settings/settings.h"

// Runs the checks and choices in their order, filling the run's message info and scan and
// the settings' message fields; may end the program (exit codes 0, 1, 2).
void LoadHostContext(PopupRunRecord& run, SettingsRecord& settings, IniStore& settings_file);

// Fills message from the file; ends the program when it is of another format.
void ReadMessageInfo(const Text& path, MessageInfoRecord& message);

// The area's tagline file, the user identity and the zones from QUILO.INI into settings; ends
// the program when the area wants no tagline. Run again after the set-up program has
// rewritten the file.
void ChooseTaglineFileAndIdentity(SettingsRecord& settings, IniStore& settings_file,
                                  const MessageInfoRecord& message);
