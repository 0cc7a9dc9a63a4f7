// The boxes the picker opens over its list: the edit prompt and the yes-no question.
#pragma once

#include "picker/picker_state.h"
#include "platform/text/text.h"

// The edit prompt titled title in the picker's box over the list; initial comes back after
// Esc.
Text PromptInPickerBox(const PickerState& picker, const char* title, const Text& initial);

// The same prompt on text: true after Enter, text then edited; false after Esc.
bool EditInPickerBox(const PickerState& picker, const char* title, Text& text);

// The question centred over the list: kAnswerYes, kAnswerNo or kAnswerEsc.
int AnswerInPickerBox(const PickerState& picker, const Text& question);
