/*
 * Builds the picker's state and keeps its list position in step with the store and the filter. The
 * toggles are a copy of the settings' fields, so key presses leave the lent settings alone until
 * CopyPickerToggles writes them back. Bounds are worked out anew at each call, because a filter or
 * an added tagline changes the count.
 */
#include "picker/picker_state.h"

#include "picker/line_editor.h"

namespace {

// The toggles' fields, which the settings hold under the same names, from one record into
// the other.
template <typename From, typename To>
void CopyToggleFields(const From& from, To& to) {
    to.AllowLongTaglines = from.AllowLongTaglines;
    to.LearnMode = from.LearnMode;
    to.Tearline = from.Tearline;
    to.MsgScan = from.MsgScan;
    to.AddToTearline = from.AddToTearline;
    to.Def = from.Def;
}

}  // namespace

PickerToggles TogglesOf(const SettingsRecord& settings) {
    PickerToggles toggles;
    CopyToggleFields(settings, toggles);
    return toggles;
}

void CopyPickerToggles(const PickerToggles& toggles, SettingsRecord& settings) {
    CopyToggleFields(toggles, settings);
}

ListBounds PickerListBounds(const PickerState& picker) {
    ListBounds bounds;
    bounds.first_row = picker.y1;
    bounds.page = picker.page;
    bounds.count = ListedCount(picker.filter, picker.store);
    return bounds;
}

void ResetPickerPosition(PickerState& picker) {
    // The filter goes first: the bounds below count the listed entries, and ListStart would
    // otherwise work from the filtered number.
    ClearTaglineFilter(picker.filter);
    ResetTaglineShuffle(picker.shuffle);
    picker.list = ListStart(PickerListBounds(picker));
    picker.ColumnOffset = 1;
    picker.last_drawn_top = 0;
    picker.CurrentIndex = 0;
    picker.current_text.Clear();
}

PickerState StartPicker(TaglineStore& store, TaglineHistory& history, const SettingsRecord& settings,
                        CursorRecord& cursor, const Text& path, const PickerListArea& area) {
    // The four references can only be bound here, at initialisation; what they refer to must
    // outlive the returned state.
    PickerState picker{.store = store, .history = history, .settings = settings, .cursor = cursor};
    picker.x1 = area.x1;
    picker.y1 = area.y1;
    picker.x2 = area.x2;
    picker.y2 = area.y2;
    picker.page = area.y2 - area.y1;
    picker.width = area.x2 - area.x1;
    picker.attr = area.attr;
    picker.bar_attr = area.bar_attr;
    picker.toggles = TogglesOf(settings);
    ResetPickerPosition(picker);
    picker.file = LoadTaglineFile(store, path, settings, cursor);
    return picker;
}

bool AddTaglineAtEnd(PickerState& picker, const Text& tagline) {
    TaglineStore& store = picker.store;
    // The store has no slot beyond its capacity, and its count counts no further.
    if (store.count >= store.capacity) {
        Beep();
        return false;
    }
    ++store.count;
    WriteTagline(store, store.count, tagline);
    // Before the move, so that the end of the list is the new entry and not the one before it.
    ListAddedEntry(picker.filter, store.count);
    MoveInList(picker.list, ListMove::kEnd, PickerListBounds(picker));
    return true;
}
