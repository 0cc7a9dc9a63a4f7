/*
 * Turns a mouse report into a new TopIndex or BarRow and tells the caller whether an entry was
 * picked. MouseOnList changes only the list position, so ReadEntryUnderBar must follow before
 * CurrentIndex and current_text are used.
 */
#include "picker/picker_mouse.h"

namespace {

constexpr int kWheelRows = 3;

void Scroll(PickerState& picker, int rows) {
    picker.list.TopIndex += rows;
    // The sum above may lie past either end of the list, so it is pulled back here.
    KeepListTopInBounds(picker.list, PickerListBounds(picker));
}

}  // namespace

PickerMouse MouseOnList(PickerState& picker, const MouseReport& report) {
    switch (report.action) {
        case MouseAction::kWheelUp: Scroll(picker, -kWheelRows); return PickerMouse::kMoved;
        case MouseAction::kWheelDown: Scroll(picker, kWheelRows); return PickerMouse::kMoved;
        case MouseAction::kClick:
        case MouseAction::kDoubleClick: break;
        case MouseAction::kNone: return PickerMouse::kNothing;
    }
    if (report.row < picker.y1 || report.row > picker.y2 || report.column < picker.x1 ||
        report.column > picker.x2)
        return PickerMouse::kNothing;
    // With TopIndex 21 and y1 5, a click on row 8 means position 24, counted within the filtered
    // list.
    const std::int32_t position = picker.list.TopIndex + (report.row - picker.y1);
    if (position > ListedCount(picker.filter, picker.store)) return PickerMouse::kNothing;
    picker.list.BarRow = report.row;
    return report.action == MouseAction::kDoubleClick ? PickerMouse::kPick : PickerMouse::kMoved;
}

void ReadEntryUnderBar(PickerState& picker) {
    picker.CurrentIndex =
        ListedEntry(picker.filter, ListCurrentIndex(picker.list, PickerListBounds(picker)));
    picker.current_text.Clear();
    ReadTagline(picker.store, picker.CurrentIndex, picker.current_text);
}
