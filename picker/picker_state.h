// The state of the open picker: what its key handling changes and its drawing reads.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "picker/live_filter.h"
#include "picker/list_position.h"
#include "picker/tagline_file.h"
#include "picker/tagline_filter.h"
#include "picker/tagline_history.h"
#include "picker/tagline_shuffle.h"
#include "picker/tagline_store.h"
#include "platform/text/text.h"
#include "settings/settings.h"

// The settings the picker's keys switch and edit; the pop-up takes them over at the end.
struct PickerToggles {
    bool AllowLongTaglines = false;
    bool LearnMode = false;
    bool Tearline = false;
    bool MsgScan = false;
    Text AddToTearline;
    Text Def;
};

// The lines the message would get for a tagline chosen now, with the toggles as they stand:
// the pop-up fills in the macros and applies the markers. Empty: no preview.
using TaglinePreview = std::function<std::vector<Text>(const Text& tagline, const PickerToggles& toggles)>;

// What a key did: nothing more to draw than each pass draws, the list rows to draw again,
// another list (filtered or whole again: the list area cleared and its rows drawn), a
// tagline chosen, the picker left without one.
enum class PickerStep { kStay, kRedraw, kNewList, kChosen, kLeft };

struct PickerState {
    // Lent by the pop-up's run for the picker's time.
    TaglineStore& store;
    TaglineHistory& history;
    const SettingsRecord& settings;
    CursorRecord& cursor;
    Text message_file{};  // the message G takes taglines from; empty for none

    // The list area and its colours, fixed for one call.
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int page = 0;   // P = y2 - y1: a page step; the list shows P + 1 rows
    int width = 0;  // W = x2 - x1: the characters shown of each tagline
    std::uint8_t attr = 0;
    std::uint8_t bar_attr = 0;
    // The preview's rows under the line below the list (y2 + 1), inside the frame; 0: none.
    TaglinePreview preview{};
    int preview_rows = 0;

    TaglineFileLoad file{};           // the tagline file shown, as this run last loaded or saved it
    ListPosition list{};              // TopIndex on row y1, BarRow y1..y2
    std::int16_t ColumnOffset = 1;    // the first character shown of every tagline
    std::int32_t CurrentIndex = 0;    // the entry under the bar
    Text current_text{};              // entry CurrentIndex, read at the start of every pass
    std::int32_t last_drawn_top = 0;  // 0 forces the first drawing
    int counter_cells = 0;            // the cells the counter took when it was drawn last
    TaglineFilterState filter{};
    LiveFilter live{};  // the query line of the filter and its earlier queries
    TaglineShuffle shuffle{};
    Text last_search{};  // as typed; the empty text before the first search
    PickerToggles toggles{};
};

// The toggles as the settings hold them, and back.
PickerToggles TogglesOf(const SettingsRecord& settings);
void CopyPickerToggles(const PickerToggles& toggles, SettingsRecord& settings);

// Where the picker's list stands, x1..x2, y1..y2, and its colours.
struct PickerListArea {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    std::uint8_t attr = 0;
    std::uint8_t bar_attr = 0;
};

// The state's start values for the area, the toggles from the settings, and the file loaded
// into the store (which must exist).
PickerState StartPicker(TaglineStore& store, TaglineHistory& history, const SettingsRecord& settings,
                        CursorRecord& cursor, const Text& path, const PickerListArea& area);

// The list's bounds: rows y1..y2 over the entries listed.
ListBounds PickerListBounds(const PickerState& picker);

// TopIndex, BarRow, ColumnOffset and the rest back to their start values.
void ResetPickerPosition(PickerState& picker);

// Ins: tagline as a new entry after the last, the bar on it; a beep and false when the store
// is full.
bool AddTaglineAtEnd(PickerState& picker, const Text& tagline);
