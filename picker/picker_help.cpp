// The picker's help window: every key of the picker, in two columns.
#include "picker/picker_draw.h"

#include <algorithm>

#include "screen/attributes.h"
#include "screen/cells.h"
#include "screen/frames.h"
#include "screen/keys.h"
#include "screen/regions.h"
#include "util/strings.h"

namespace {

constexpr std::uint8_t kWhite = 15;

struct HelpEntry {
    const char* keys;
    const char* words;
};

// The keys in the highlight colour, the words after them in a column of their own.
struct HelpColumn {
    int offset;      // from the window's left column
    int key_cells;   // the keys' field, the blank after them included
    const HelpEntry* entries;
    int count;
};

constexpr HelpEntry kListKeys[] = {
    {"Enter", "Select tagline"},       {"Esc", "Clear filter, cancel"},
    {"TAB", "Load File"},              {"HOME/END", "To Begin/End"},
    {"PgUp/PgDn", "Page up/down"},     {"\x1B/\x1A", "Scroll the taglines"},
    {"Ctrl-HOME/END", "Begin/End tagline"}, {"SPACE", "Random tagline"},
    {"DEL", "Delete tagline"},         {"INS", "Add tagline"},
    {"/", "Search tagline"},           {"N", "Search again"},
};

constexpr HelpEntry kCommandKeys[] = {
    {"E", "Edit tagline"},          {"A", "Edit tearline Msg"},
    {"D", "Edit {DEF} Msg"},        {"R", "Encrypt tagline"},
    {"H", "Higher ascii tagline"},  {"Ctrl-L", "Redraw the screen"},
    {"L", "Long taglines on/off"},  {"M", "Learnmode on/off"},
    {"T", "Tearline on/off"},       {"S", "Message scan on/off"},
    {"|", "Filter as you type"},       {"G", "Get tagline from msg"},
};

constexpr HelpColumn kColumns[] = {
    {1, 15, kListKeys, static_cast<int>(std::size(kListKeys))},
    {38, 8, kCommandKeys, static_cast<int>(std::size(kCommandKeys))},
};

Text HelpRow(const HelpEntry& entry, int key_cells) {
    const Text keys(entry.keys);
    return " ~" + keys + "~" + RepeatChar(' ', key_cells - static_cast<int>(keys.size())) +
           Text(entry.words);
}

// The shadow falls one row below and one column right of the window, where the screen has
// them: a window as wide or as tall as the screen casts none.
bool ShadowFits(int x2, int y2) { return x2 < ScreenColumns() && y2 < ScreenRows(); }

}  // namespace

void ShowHelp(int x1, int y1, int x2, int y2, std::uint8_t attr) {
    // A taller frame keeps the window to the rows of its keys, at the frame's top.
    const int rows = static_cast<int>(std::max(std::size(kListKeys), std::size(kCommandKeys)));
    y2 = std::min(y2, y1 + rows + 1);
    const int left = x1 - 2 < 0 ? 0 : x1 - 2;
    const int top = y1 - 2 < 0 ? 0 : y1 - 2;
    const int right = x2 + 2 > ScreenColumns() - 1 ? ScreenColumns() - 1 : x2 + 2;
    const int bottom = y2 + 2 > ScreenRows() - 1 ? ScreenRows() - 1 : y2 + 2;
    SavedRegion saved = SaveRegion(left, top, right, bottom);
    DrawFramedWindow("Help", kWhite, kCaptionTop, x1, y1, x2, y2, attr, 1);
    FrameCaption("Press any key", attr, kCaptionBottom, x1, y1, x2, y2, attr, 1);
    if (ShadowFits(x2, y2)) DrawShadow(x1, y1, x2, y2, ShadowWidth::kNarrow);
    for (const HelpColumn& column : kColumns)
        for (int i = 0; i < column.count && y1 + 1 + i < y2; ++i)
            WriteHighlighted(HelpRow(column.entries[i], column.key_cells), x1 + column.offset,
                             y1 + 1 + i, attr);
    WaitKey();
    RestoreRegion(left, top, right, bottom, saved);
}
