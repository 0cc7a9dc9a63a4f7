// The set-up launch: when the mail reader's configuration changed, offer to run the set-up
// program in update mode.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/text/text.h"
#include "popup/run_record.h"
#include "settings/ini_store.h"
#include "settings/settings.h"

// The argument that makes the set-up program update without questions.
inline constexpr std::string_view kUpdateCode = "74185296374";

// Runs the set-up program and returns its status (type << 8 | exit code); a program that
// cannot be started counts as one that did not complete.
std::uint16_t ExecProgram(const Text& path, const Text& arguments);

// Asks whether to run the set-up program; after a run, the settings are read again and the
// area's tagline file and identity chosen anew. The status goes to run.ExecResult.
void RunSetup(PopupRunRecord& run, SettingsRecord& settings, IniStore& settings_file);
