// The position of a list with a bar, one model for the picker and the file chooser: which
// entry stands on the list's first row and on which row the bar is. The keys move it here,
// inside its bounds; the drawing only reads it.
#pragma once

#include <cstdint>

// The list's place on the screen and what it holds.
struct ListBounds {
    int first_row = 0;        // the screen row of the list's first row
    int page = 0;             // a page step: the list shows page + 1 rows
    std::int32_t count = 0;   // entries 1..count
};

struct ListPosition {
    std::int32_t TopIndex = 1;  // the entry on the first row
    int BarRow = 0;             // the bar's screen row: first_row..first_row + page
};

enum class ListMove { kUp, kDown, kPageUp, kPageDown, kHome, kEnd };

// The last screen row of the list.
int LastListRow(const ListBounds& bounds);

// The entry under the bar. On an empty list, or below the last entry of a short one, it lies
// beyond count.
std::int32_t ListCurrentIndex(const ListPosition& position, const ListBounds& bounds);

// The first entry on the first row, the bar on it.
ListPosition ListStart(const ListBounds& bounds);

// Carries out one move. Up stops at entry 1, Down at the last entry; PgUp and PgDn step the
// top by a page; End puts the bar on the last entry, on the last row when the list is longer
// than the window. With no entries End changes nothing. The top then stays in bounds.
void MoveInList(ListPosition& position, ListMove move, const ListBounds& bounds);

// Puts the bar on entry index (1..count): on its row when the page shows it, else with the
// entry on the first row, as far as the bounds allow.
void ShowListEntry(ListPosition& position, std::int32_t index, const ListBounds& bounds);

// Puts the bar on entry index (1..count), on screen row `row` where the bounds allow; the
// first and the last entries of a list longer than the window go to its first and last row.
void PlaceListEntry(ListPosition& position, std::int32_t index, int row, const ListBounds& bounds);

// Keeps TopIndex within 1..count - page, or at 1 when the list fits in the window.
void KeepListTopInBounds(ListPosition& position, const ListBounds& bounds);

// The list move of an extended key's scan code; false for a key that is no list move.
bool ListMoveOfScan(std::uint8_t scan, ListMove& move);
