// The picker: the window in which the user chooses the tagline for the message, and edits,
// adds and deletes taglines, loads other tagline files and switches four settings.
#pragma once

#include <cstdint>

#include "picker/picker_state.h"
#include "picker/tagline_history.h"
#include "picker/tagline_store.h"
#include "platform/text/text.h"
#include "settings/ini_store.h"
#include "settings/settings.h"

// What the pop-up's run lends the picker.
struct PickerSurroundings {
    // The picker creates the store in it and leaves it filled; the run releases it.
    TaglineStore& store;
    TaglineHistory& history;  // the random pick avoids the taglines appended lately
    const SettingsRecord& settings;
    IniStore& settings_file;  // where learn mode stores the file shown last
    CursorRecord& cursor;     // the shape the editor leaves the cursor in
    Text message_file;  // the message G takes taglines from; empty for none
};

// What the picker hands back: the chosen tagline, or the empty text after Esc, and the
// settings its keys switched and edited, for the run to take over.
struct PickerOutcome {
    Text tagline;
    PickerToggles toggles;
};

// The picker on the tagline file path, in the frame X1..X2, Y1..Y2 (the pop-up uses 1, 5,
// 80, 18), in the window colour attr with the bar colour barAttr. area is the message's area:
// in learn mode the file shown last is stored for it in section "Echo" of the settings file.
PickerOutcome RunPicker(const PickerSurroundings& around, const Text& path, int X1, int Y1,
                        int X2, int Y2, std::uint8_t attr, std::uint8_t barAttr, const Text& area);

// The start of a pass: the page drawn when TopIndex moved, the current entry read, the
// counter and the flags drawn.
void BeginPickerPass(PickerState& picker);
