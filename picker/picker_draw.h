// Drawing the picker: the list rows, the counter and flags in the frame, the help window and
// the file name. What is drawn is read from the picker's state; nothing here changes it.
#pragma once

#include <cstdint>

#include "picker/picker_state.h"
#include "platform/text/text.h"

// Draws the list rows of the open picker from its state.
void DrawPickerPage(PickerState& picker);

// The counter and the four flags of the frame.
void DrawCounterAndFlags(PickerState& picker);

// The line between the list and the preview, in the frame's style.
void DrawPreviewLine(const PickerState& picker);

// The preview's rows: the current text as the message would get it; nothing for a text that
// Enter would not choose (deleted or blank). Nothing without a preview.
void DrawTaglinePreview(const PickerState& picker);

// The help window in the frame x1..x2, y1..y2 (the picker's own); waits for a key.
void ShowHelp(int x1, int y1, int x2, int y2, std::uint8_t attr);

// The file name of path, upper-cased and centred in the 13 columns from x on row y.
void ShowFileName(const Text& path, int x, int y, std::uint8_t attr);
