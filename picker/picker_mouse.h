// The mouse over the picker's list, where the terminal reports it: the wheel scrolls the list
// three rows a notch with the bar on its row, a click on a tagline puts the bar on it, a double
// click picks it as Enter does. Clicks elsewhere, and on the rows below the last tagline, do
// nothing.
#pragma once

#include "picker/picker_state.h"
#include "platform/terminal/mouse.h"

enum class PickerMouse { kNothing, kMoved, kPick };

PickerMouse MouseOnList(PickerState& picker, const MouseReport& report);

// CurrentIndex and the current text of the entry under the bar, as a pass starts with them.
void ReadEntryUnderBar(PickerState& picker);
