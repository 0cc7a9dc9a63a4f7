// The picker's search over its list, and the keys that need a tagline under the
// bar.
#pragma once

#include "picker/picker_state.h"
#include "platform/terminal/keyboard.h"

// "/": the search prompt, with the text of the last search; the bar goes to the next tagline
// at or after it that holds the text, wrapping at the end. No match: a beep, the bar stays.
void SearchTaglines(PickerState& picker);
// "N": the last search again, from the tagline after the bar; before any search, a beep.
void SearchAgain(PickerState& picker);

// True for the keys that act on the tagline under the bar, which a filtered list without a
// match does not have.
bool KeyActsOnEntry(const KeyPress& key);
