// The state of the open picker: what its key handling changes and its drawing reads.
#pragma once

#include <cstdint>

#include "picker/list_position.h"
#include "picker/tagline_changes.h"
#include "platform/terminal/keyboard.h"
#include "platform/text/text.h"

struct PickerState {
    // The list area and its colours, fixed for one call.
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int page = 0;   // P = y2 - y1: a page step; the list shows P + 1 rows
    int width = 0;  // W = x2 - x1: the characters shown of each tagline
    std::uint8_t attr = 0;
    std::uint8_t bar_attr = 0;

    Text path;                     // the tagline file shown
    TaglineFileBase base;          // that file as this run last loaded or saved it
    ListPosition list;             // TopIndex on row y1, BarRow y1..y2
    std::int16_t ColumnOffset = 1; // the first character shown of every tagline
    std::int32_t CurrentIndex = 0;  // the entry under the bar
    Text current_text;             // entry CurrentIndex, read at the start of every pass
    std::int32_t last_drawn_top = 0;  // 0 forces the first drawing
    std::int32_t result = -1;
    bool done = false;
};

extern PickerState Picker;

// The state's start values for the list area x1..x2, y1..y2, and the file loaded.
void StartPicker(const Text& path, int x1, int y1, int x2, int y2, std::uint8_t attr,
                 std::uint8_t barAttr);

// The start of a pass: the page drawn when TopIndex moved, the current entry read, the
// counter and the flags drawn.
void BeginPickerPass();

// The list's bounds: rows y1..y2 over the entries listed.
ListBounds PickerListBounds();

// TopIndex, BarRow, ColumnOffset and the rest back to their start values.
void ResetPickerPosition();

// The counter and the four flags of the frame.
void DrawCounterAndFlags();

// Ins: tagline as a new entry after the last, the bar on it; a beep and false when the store
// is full.
bool AddTaglineAtEnd(const Text& tagline);

// The edit prompt titled title in the picker's box over the list; initial comes back after
// Esc.
Text PromptInPickerBox(const char* title, const Text& initial);

// Carries out the key.
void PickerKey(const KeyPress& key);
