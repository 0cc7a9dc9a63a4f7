#include "picker/picker_find.h"

#include "picker/line_editor.h"
#include "picker/picker_boxes.h"
#include "util/strings.h"

namespace {

void SearchFrom(PickerState& picker, std::int32_t from) {
    std::int32_t found = FindListedTagline(picker.filter, picker.store, picker.last_search, from);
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
    // The prompt starts empty, so that its Esc (which hands back the initial text) searches
    // for nothing.
    Text text = PromptInPickerBox(picker, "Search", Text());
    if (text.empty()) return;
    picker.last_search = UpperCase(text);
    SearchFrom(picker, BarPosition(picker));
}

void SearchAgain(PickerState& picker) {
    if (picker.last_search.empty()) return;
    SearchFrom(picker, BarPosition(picker) + 1);
}

PickerStep FilterTaglines(PickerState& picker) {
    Text text = PromptInPickerBox(picker, "Filter", Text());
    std::int32_t entry = picker.CurrentIndex;
    SetTaglineFilter(picker.filter, picker.store, text);
    // The bar stays on its tagline when the new list shows it.
    picker.list = ListStart(PickerListBounds(picker));
    std::int32_t position = ListedPositionOf(picker.filter, entry);
    if (position > 0 && position <= ListedCount(picker.filter, picker.store))
        ShowListEntry(picker.list, position, PickerListBounds(picker));
    return PickerStep::kNewList;
}

bool KeyActsOnEntry(const KeyPress& key) {
    if (key.ascii == 0) return key.scan == ScanCode::kDel;
    std::uint8_t character = key.ascii;
    if (character >= 'a' && character <= 'z') character = static_cast<std::uint8_t>(character - 32);
    return character == 13 || character == 'E' || character == 'R' || character == 'H';
}
