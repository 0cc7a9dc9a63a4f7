/*
 * Works out which entries a scrolling list shows and where its bar stands, without touching the
 * screen. A position is the pair of TopIndex, the entry in the first row, and BarRow, a screen
 * row; the entry under the bar follows from both. Functions that set TopIndex freely pass it
 * through KeepListTopInBounds before the bar is derived from it.
 */
#include "picker/list_position.h"

#include "screen/keys.h"

int LastListRow(const ListBounds& bounds) { return bounds.first_row + bounds.page; }

std::int32_t ListCurrentIndex(const ListPosition& position, const ListBounds& bounds) {
    return position.TopIndex + position.BarRow - bounds.first_row;
}

ListPosition ListStart(const ListBounds& bounds) {
    ListPosition start;
    start.TopIndex = 1;
    start.BarRow = bounds.first_row;
    return start;
}

// The order matters: for a list shorter than the area the upper limit is below 1, and the second
// test brings it back. With page 9, 30 entries allow a top of at most 21, while 4 entries give -5
// and then 1.
void KeepListTopInBounds(ListPosition& position, const ListBounds& bounds) {
    if (position.TopIndex > bounds.count - bounds.page)
        position.TopIndex = bounds.count - bounds.page;
    if (position.TopIndex < 1) position.TopIndex = 1;
}

// An entry already in view only moves the bar. Otherwise it becomes the top, as far as the end of
// the list allows: entry 28 of 30 with page 9 gets top 21 and the eighth row.
void ShowListEntry(ListPosition& position, std::int32_t index, const ListBounds& bounds) {
    if (index < position.TopIndex || index > position.TopIndex + bounds.page) {
        position.TopIndex = index;
        KeepListTopInBounds(position, bounds);
    }
    position.BarRow = bounds.first_row + static_cast<int>(index - position.TopIndex);
}

// The wished row is kept unless the top had to be corrected: entry 3 at row 10, with first row 5,
// would need top -2, so top becomes 1 and the bar row 7.
void PlaceListEntry(ListPosition& position, std::int32_t index, int row, const ListBounds& bounds) {
    position.TopIndex = index - (row - bounds.first_row);
    KeepListTopInBounds(position, bounds);
    position.BarRow = bounds.first_row + static_cast<int>(index - position.TopIndex);
}

namespace {

void GoToLastEntry(ListPosition& position, const ListBounds& bounds) {
    // Without this an empty list would put the bar one row above the area.
    if (bounds.count == 0) return;
    if (bounds.count <= bounds.page) {
        position.TopIndex = 1;
        position.BarRow = bounds.first_row + static_cast<int>(bounds.count) - 1;
    } else {
        position.TopIndex = bounds.count - bounds.page;
        position.BarRow = LastListRow(bounds);
    }
}

}  // namespace

void MoveInList(ListPosition& position, ListMove move, const ListBounds& bounds) {
    std::int32_t current = ListCurrentIndex(position, bounds);
    switch (move) {
        case ListMove::kUp:
            if (current == 1) break;
            if (position.BarRow > bounds.first_row) --position.BarRow;
            else --position.TopIndex;
            break;
        case ListMove::kDown:
            if (current >= bounds.count) break;
            if (position.BarRow == LastListRow(bounds)) ++position.TopIndex;
            else ++position.BarRow;
            break;
        // A page is one less than the rows shown, so one entry stays in view: with page 9, paging
        // down from top 1 gives top 10. The bar keeps its row, and the final bounds check takes
        // back any overshoot.
        case ListMove::kPageUp: position.TopIndex -= bounds.page; break;
        case ListMove::kPageDown: position.TopIndex += bounds.page; break;
        case ListMove::kHome: position = ListStart(bounds); break;
        case ListMove::kEnd: GoToLastEntry(position, bounds); break;
    }
    KeepListTopInBounds(position, bounds);
}

// On false, move is left unset, so the caller must test the result first.
bool ListMoveOfScan(std::uint8_t scan, ListMove& move) {
    switch (scan) {
        case ScanCode::kUp: move = ListMove::kUp; return true;
        case ScanCode::kDown: move = ListMove::kDown; return true;
        case ScanCode::kPgUp: move = ListMove::kPageUp; return true;
        case ScanCode::kPgDn: move = ListMove::kPageDown; return true;
        case ScanCode::kHome: move = ListMove::kHome; return true;
        case ScanCode::kEnd: move = ListMove::kEnd; return true;
        default: return false;
    }
}
