/*
 * Shows a selection bar by recolouring cells, and runs a vertical menu that paints the bar, waits
 * for a key and takes the bar off again on every turn. BarOff restores from the BarSave that BarOn
 * filled, so the two belong in pairs.
 */
#include "screen/bar.h"

#include "platform/pc/video.h"
#include "platform/terminal/keyboard.h"
#include "screen/cells.h"
#include "screen/keys.h"

void BarOn(int x, int y, int w, std::uint8_t attr, BarSave& saved) {
    saved.row = y;
    saved.column = x;
    saved.width = w;
    // The cell just right of the bar is saved too, though the bar does not paint it.
    for (int i = 0; i <= w && i < static_cast<int>(saved.attributes.size()); ++i)
        saved.attributes[static_cast<std::size_t>(i)] = ReadCell(x + i, y).attribute;
    PaintAttr(attr, x, y, w, kStepAlongRow);
    MarkSelection(x, y, w);
}

void BarOff(const BarSave& saved) {
    MarkSelection(0, 0, 0);
    for (int i = 0; i <= saved.width && i < static_cast<int>(saved.attributes.size()); ++i)
        PaintAttr(saved.attributes[static_cast<std::size_t>(i)], saved.column + i, saved.row, 1,
                  kStepAlongRow);
}

int VerticalMenu(int x1, int y1, int x2, int y2, std::uint8_t barAttr) {
    int row = y1;
    for (;;) {
        BarSave saved;
        BarOn(x1, row, x2 - x1, barAttr, saved);
        const KeyPress key = WaitKey();
        // Taken off before the key is looked at, so both returns leave the row's colours restored.
        BarOff(saved);
        // With y1 = 11 and the bar on row 12 this gives 2.
        if (key.ascii == kEnter) return row - y1 + 1;
        if (key.ascii == kEsc) return 0;
        // Only keys without a character reach the scan codes.
        if (key.ascii != 0) continue;
        switch (key.scan) {
            case ScanCode::kUp: row = row == y1 ? y2 : row - 1; break;
            case ScanCode::kDown: row = row == y2 ? y1 : row + 1; break;
            case ScanCode::kHome: row = y1; break;
            case ScanCode::kEnd: row = y2; break;
            default: break;
        }
    }
}
