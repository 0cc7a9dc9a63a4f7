#include "picker/filter_query.h"

#include "picker/line_editor.h"
#include "picker/picker_state.h"
#include "screen/cursor.h"
#include "screen/keys.h"

namespace {

constexpr std::uint8_t kCtrlL = 12;

// The query typed so far applied to the list, a new list, with the bar on the tagline it
// stood on when the new list shows it, else on the first match.
PickerStep Refilter(PickerState& picker) {
    LiveFilter& live = picker.live;
    const std::int32_t entry = picker.CurrentIndex;
    SetTaglineFilter(picker.filter, picker.store, live.typed);
    picker.list = ListStart(PickerListBounds(picker));
    const std::int32_t position = ListedPositionOf(picker.filter, entry);
    if (position > 0 && position <= ListedCount(picker.filter, picker.store))
        ShowListEntry(picker.list, position, PickerListBounds(picker));
    // One beep as the matches run out; the keys that keep them out stay quiet.
    const bool no_match = picker.filter.on && picker.filter.entries.empty();
    if (no_match && !live.no_match_told) Beep();
    live.no_match_told = no_match;
    return PickerStep::kNewList;
}

// Up (older) and Down (newer) over the earlier queries; past the newest, the query typed.
PickerStep Recall(PickerState& picker, int step) {
    LiveFilter& live = picker.live;
    const std::vector<Text>& earlier = EarlierQueries(live.queries);
    const int recalled = live.recalled + step;
    if (recalled < 0 || recalled > static_cast<int>(earlier.size())) return PickerStep::kStay;
    if (live.recalled == 0) live.typed_aside = live.typed;
    live.recalled = recalled;
    live.typed = recalled == 0 ? live.typed_aside
                               : earlier[earlier.size() - static_cast<std::size_t>(recalled)];
    return Refilter(picker);
}

// The line typed into: the recalled query becomes the one typed.
PickerStep Type(PickerState& picker, const Text& typed) {
    picker.live.typed = typed;
    picker.live.recalled = 0;
    return Refilter(picker);
}

void CloseQueryLine(LiveFilter& live) {
    live.open = false;
    HideCursor();
}

bool ExtendedQueryKey(PickerState& picker, std::uint8_t scan, PickerStep& step) {
    switch (scan) {
        case ScanCode::kUp: step = Recall(picker, 1); return true;
        case ScanCode::kDown: step = Recall(picker, -1); return true;
        case ScanCode::kPgUp:
        case ScanCode::kPgDn:
        case ScanCode::kHome:
        case ScanCode::kEnd:
        case ScanCode::kLeft:
        case ScanCode::kRight:
        case ScanCode::kCtrlHome:
        case ScanCode::kCtrlEnd:
        case ScanCode::kF1: return false;
        default: step = PickerStep::kStay; return true;
    }
}

}  // namespace

PickerStep OpenFilterQuery(PickerState& picker) {
    LiveFilter& live = picker.live;
    if (live.queries.path.empty()) live.queries = QueriesBeside(picker.history);
    live.open = true;
    live.typed.Clear();
    live.typed_aside.Clear();
    live.recalled = 0;
    live.no_match_told = false;
    InsertCursor(picker.cursor);
    return Refilter(picker);
}

bool FilterQueryKey(PickerState& picker, const KeyPress& key, PickerStep& step) {
    if (key.ascii == 0) return ExtendedQueryKey(picker, key.scan, step);
    LiveFilter& live = picker.live;
    switch (key.ascii) {
        case kEnter:
            KeepFilterQuery(picker);
            step = PickerStep::kRedraw;
            return true;
        case kEsc:
            CloseQueryLine(live);
            step = Type(picker, Text());
            return true;
        case kBackspace: {
            if (live.typed.empty()) {
                step = PickerStep::kStay;
                return true;
            }
            Text shorter = live.typed;
            shorter.Resize(shorter.size() - 1);
            step = Type(picker, shorter);
            return true;
        }
        case kCtrlL: return false;
        default: break;
    }
    // Other control characters type nothing.
    step = key.ascii < ' ' ? PickerStep::kStay : Type(picker, live.typed + static_cast<char>(key.ascii));
    return true;
}

void KeepFilterQuery(PickerState& picker) {
    LiveFilter& live = picker.live;
    if (!live.open) return;
    if (!QueryWords(live.typed).empty()) RememberFilterQuery(live.queries, live.typed);
    CloseQueryLine(live);
}

PickerStep ClearFilter(PickerState& picker) { return Type(picker, Text()); }

void SaveQueriesOfRun(PickerState& picker) {
    if (picker.live.open) CloseQueryLine(picker.live);
    SaveFilterQueries(picker.live.queries);
}
