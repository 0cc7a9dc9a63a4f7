// Search and filter over the picker's list.
#include "picker/picker.h"
#include "picker/picker_commands.h"
#include "picker/picker_state.h"
#include "picker/tagline_filter.h"
#include "picker/tagline_store.h"
#include "picker/line_editor.h"
#include "screen/cells.h"
#include "screen/keys.h"
#include "util/paths.h"
#include "util/strings.h"

namespace {

Text LastSearch;  // upper-cased; the empty text before the first search

void SearchFrom(std::int32_t from) {
    std::int32_t found = FindListedTagline(LastSearch, from);
    if (found == 0) {
        Beep();
        return;
    }
    ShowListEntry(Picker.list, found, PickerListBounds());
}

std::int32_t BarPosition() { return ListCurrentIndex(Picker.list, PickerListBounds()); }

}  // namespace

void SearchTaglines() {
    // The prompt starts empty, so that its Esc (which hands back the initial text) searches
    // for nothing.
    Text text = PromptInPickerBox("Search", Text());
    if (text.empty()) return;
    LastSearch = UpperCase(text);
    SearchFrom(BarPosition());
}

void SearchAgain() {
    if (LastSearch.empty()) return;
    SearchFrom(BarPosition() + 1);
}

void ShowListedFileName() {
    Text path = Picker.path;
    // "NAME.TAG *": the mark stays in the 13 columns whatever the name's length.
    if (TaglineFilter.on) path = SplitPath(path).directory + Copy(NameExtOf(path), 1, 11) + " *";
    ShowFileName(path, Picker.x2 - 13, Picker.y1 - 1, Picker.attr);
}

void FilterTaglines() {
    Text text = PromptInPickerBox("Filter", Text());
    std::int32_t entry = Picker.CurrentIndex;
    SetTaglineFilter(text);
    ShowListedFileName();
    ClearRect(Picker.x1, Picker.y1, Picker.x2, Picker.y2, Picker.attr);
    // The bar stays on its tagline when the new list shows it.
    Picker.list = ListStart(PickerListBounds());
    std::int32_t position = ListedPositionOf(entry);
    if (position > 0 && position <= ListedCount())
        ShowListEntry(Picker.list, position, PickerListBounds());
    DrawPickerPage();
    Picker.last_drawn_top = Picker.list.TopIndex;
}

bool KeyActsOnEntry(const KeyPress& key) {
    if (key.ascii == 0) return key.scan == ScanCode::kDel;
    std::uint8_t character = key.ascii;
    if (character >= 'a' && character <= 'z') character = static_cast<std::uint8_t>(character - 32);
    return character == 13 || character == 'E' || character == 'R' || character == 'H';
}
