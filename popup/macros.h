// Macro expansion: names in braces replaced by values of the message, the user, the calendar
// and the random lines.
#pragma once

#include "platform/text/text.h"
#include "popup/run_record.h"
#include "settings/settings.h"

constexpr int kMacroCount = 27;

// Entry 0 is the version text; entries 1..27 are the macro names in their search order.
extern const char* const MacroNames[kMacroCount + 1];

// The entry number 1..27 of the first macro name found in text (any letter case), or -1.
int FindMacro(const Text& text);

// The value of entry 1..27 from the run's message, scan and random lines and the settings,
// worked out now: the clock's and the random line's change from one call to the next; any
// other entry gives the empty text.
Text MacroValue(int entry, const PopupRunRecord& run, const SettingsRecord& settings);

// What {RANDOM} becomes: a line drawn now, or its own name where no line may be drawn yet
// (a preview, which must neither show a line the message will not get nor use up a draw).
enum class RandomMacro { kDrawn, kNamed };

// text with every macro replaced by its value. When the result grew beyond 255 characters
// and was cut, *cut (when given) becomes true.
Text ExpandMacros(const Text& text, const PopupRunRecord& run, const SettingsRecord& settings,
                  bool* cut = nullptr, RandomMacro random = RandomMacro::kDrawn);
