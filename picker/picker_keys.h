// The picker's keys: each changes the picker's state, the store or the toggles, and says what
// is to be drawn; the picker's loop draws it.
#pragma once

#include "picker/picker_state.h"
#include "platform/terminal/keyboard.h"

// Carries out the key.
PickerStep PickerKey(PickerState& picker, const KeyPress& key);
