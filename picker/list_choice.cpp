/*
 * Runs a list of names under a bar until one is taken or the user leaves. The position and its
 * bounds are shared with the list model, which carries out the moves; the loop here redraws the
 * names when the top entry has changed, shows the bar while it waits for a key, and acts on that
 * key.
 */
#include "picker/list_choice.h"

#include "picker/list_position.h"
#include "screen/bar.h"
#include "screen/cells.h"
#include "screen/keys.h"

namespace {

// Indexes count from 1; one outside the names gives the empty text, which Enter then refuses.
Text NameAt(std::span<const Text> names, std::int32_t index) {
    if (index < 1 || index > static_cast<std::int32_t>(names.size())) return Text();
    return names[static_cast<std::size_t>(index - 1)];
}

// The names from TopIndex on, one a row; rows below the last name are left as they are.
void DrawNames(std::span<const Text> names, ListRowText row_text, const ListPosition& position,
               const ListBounds& bounds, int x1, int width, std::uint8_t attr) {
    int row = bounds.first_row;
    for (std::int32_t i = position.TopIndex; i <= position.TopIndex + bounds.page; ++i, ++row)
        if (i <= bounds.count) WriteAt(row_text(NameAt(names, i), width), x1, row, attr);
}

}  // namespace

int ChooseFromList(std::span<const Text> names, ListRowText row_text, int x1, int y1, int x2,
                   int y2, std::uint8_t attr, std::uint8_t barAttr) {
    ListBounds bounds;
    bounds.first_row = y1;
    // Rows 5..14 give a page of 9 and ten rows shown.
    bounds.page = y2 - y1;
    bounds.count = static_cast<std::int32_t>(names.size());
    const int width = x2 - x1;
    ListPosition position = ListStart(bounds);
    // No entry has index 0, so the first pass draws.
    int last_drawn_top = 0;
    int result = -1;
    bool done = false;
    while (!done) {
        if (position.TopIndex != last_drawn_top)
            DrawNames(names, row_text, position, bounds, x1, width, attr);
        last_drawn_top = position.TopIndex;

        BarSave bar;
        BarOn(x1, position.BarRow, width, barAttr, bar);
        const KeyPress key = WaitKey();
        // The bar goes off before a move changes BarRow or the names are redrawn, while its saved
        // cells still fit the screen.
        BarOff(bar);
        std::int32_t current = ListCurrentIndex(position, bounds);

        ListMove move;
        if (key.ascii == 0) {
            if (ListMoveOfScan(key.scan, move)) MoveInList(position, move, bounds);
        } else if (key.ascii == kTab || key.ascii == kEsc) {
            result = -1;
            done = true;
        } else if (key.ascii == kEnter) {
            result = static_cast<int>(current);
            // On an empty list or an empty name Enter is ignored and the loop goes on; a later Esc
            // sets the result back to -1.
            done = !NameAt(names, current).empty();
        }
    }
    return result;
}
