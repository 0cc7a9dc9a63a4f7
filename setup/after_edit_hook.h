// Hooking the pop-up into the mail reader: TM.CFG's after-edit command becomes quilo.
#pragma once

#include <string>

#include "platform/text/text.h"

// Keeps path + "TM.CFG" as path + "QUILO.CFG" (an older QUILO.CFG is deleted first) and
// writes a new TM.CFG with every after-edit line replaced by "AfterEdit " + program_path +
// "quilo" and every other line copied whole, however long. Returns 0, or the DOS error with
// failure naming what failed; TM.CFG is then as it was.
int HookAfterEdit(const Text& program_path, const Text& path, std::string& failure);
