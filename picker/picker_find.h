// The picker's search and filter over its list, and the keys that need a tagline under the
// bar.
#pragma once

#include "picker/picker_state.h"
#include "platform/terminal/keyboard.h"

// "/": the search prompt; the bar goes to the next tagline at or after it that holds the text,
// wrapping at the end. No match: a beep, the bar stays.
void SearchTaglines(PickerState& picker);
// "N": the last search again, from the tagline after the bar.
void SearchAgain(PickerState& picker);
// "|": the filter prompt; the list then shows only the taglines that hold the text. An empty
// text, or Esc, shows all again. Gives kNewList.
PickerStep FilterTaglines(PickerState& picker);

// True for the keys that act on the tagline under the bar, which a filtered list without a
// match does not have.
bool KeyActsOnEntry(const KeyPress& key);
