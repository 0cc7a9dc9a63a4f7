// The picker: the window in which the user chooses the tagline for the message, and edits,
// adds and deletes taglines, loads other tagline files and switches four settings.
#pragma once

#include <cstdint>

#include "platform/text/text.h"
#include "settings/ini_store.h"

// The picker on the tagline file path, in the frame X1..X2, Y1..Y2 (the pop-up uses 1, 5,
// 80, 18), in the window colour attr with the bar colour barAttr. area is the message's area:
// in learn mode the file shown last is stored for it in section "Echo" of settings_file.
// Creates the tagline store, which outlives the picker. Returns the chosen tagline, or the
// empty text after Esc.
Text RunPicker(const Text& path, int X1, int Y1, int X2, int Y2, std::uint8_t attr,
               std::uint8_t barAttr, const Text& area, IniStore& settings_file);

// The passes of the window over the list area x1..x2, y1..y2: the index of the chosen entry,
// or -1.
std::int32_t PickerLoop(const Text& path, int x1, int y1, int x2, int y2, std::uint8_t attr,
                        std::uint8_t barAttr, const Text& area, IniStore& settings_file);

// Draws the list rows of the open picker from its state.
void DrawPickerPage();

// The help window over x1..x2, y1..y2; waits for a key.
void ShowHelp(int x1, int y1, int x2, int y2, std::uint8_t attr);

// The file name of path, upper-cased and centred in the 13 columns from x on row y.
void ShowFileName(const Text& path, int x, int y, std::uint8_t attr);
