/*
 * Runs both searches through one path: the prompt or the repeat key fixes the text and the start,
 * then SearchFrom folds the text, looks through the listed entries and moves the bar. Positions
 * here count within the filtered list, not within the store.
 */
#include "picker/picker_find.h"

#include "picker/line_editor.h"
#include "picker/picker_boxes.h"
#include "screen/keys.h"
#include "util/search_fold.h"

namespace {

void SearchFrom(PickerState& picker, std::int32_t from) {
    std::int32_t found =
        FindListedTagline(picker.filter, picker.store, SearchFold(picker.last_search), from);
    if (found == 0) {
        Beep();
        return;
    }
    ShowListEntry(picker.list, found, PickerListBounds(picker));
}

std::int32_t BarPosition(const PickerState& picker) {
    return ListCurrentIndex(picker.list, PickerListBounds(picker));
}

}  // namespace

void SearchTaglines(PickerState& picker) {
    // The prompt shows the last text again; its Esc searches for nothing.
    Text text = picker.last_search;
    // Leaving here keeps last_search, so N still repeats the search before this one.
    if (!EditInPickerBox(picker, "Search", text) || text.empty()) return;
    picker.last_search = text;
    SearchFrom(picker, BarPosition(picker));
}

void SearchAgain(PickerState& picker) {
    // Nothing to search again for: a beep says so.
    if (picker.last_search.empty()) {
        Beep();
        return;
    }
    // One past the bar, or a bar already on a match would find itself again.
    SearchFrom(picker, BarPosition(picker) + 1);
}

bool KeyActsOnEntry(const KeyPress& key) {
    if (key.ascii == 0) return key.scan == ScanCode::kDel;
    std::uint8_t character = key.ascii;
    if (character >= 'a' && character <= 'z') character = static_cast<std::uint8_t>(character - 32);
    return character == 13 || character == 'E' || character == 'R' || character == 'H';
}
