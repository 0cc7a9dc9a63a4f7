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
    TaglinePreview preview{};  // shown under the list where the frame has the rows
};

// The picker's frame on the screen.
struct PickerFrame {
    int X1 = 1, Y1 = 5, X2 = 80, Y2 = 18;
};

// Columns 1..80 and rows 5..18 of the 80 x 25 screen. A wider screen centres the 80 columns;
// a taller one gives the frame its rows down to the seventh row from the bottom, as on the
// 80 x 25 screen.
PickerFrame PickerFrameOnScreen();

// What the picker hands back: the chosen tagline, or the empty text after Esc, and the
// settings its keys switched and edited, for the run to take over.
struct PickerOutcome {
    Text tagline;
    PickerToggles toggles;
};

// The picker on the tagline file path, in the frame X1..X2, Y1..Y2 (the pop-up uses
// PickerFrameOnScreen), in the window colour attr with the bar colour barAttr. A frame of more
// rows than the 12 of the list on the 80 x 25 screen need keeps up to 4 of them under the
// list for the preview of the tagline under the bar. area is the message's area:
// in learn mode the file shown last is stored for it in section "Echo" of the settings file.
PickerOutcome RunPicker(const PickerSurroundings& around, const Text& path, int X1, int Y1,
                        int X2, int Y2, std::uint8_t attr, std::uint8_t barAttr, const Text& area);

// The start of a pass: the page drawn when TopIndex moved, the current entry read, the
// counter and the flags drawn.
void BeginPickerPass(PickerState& picker);
