#include "picker/filter_frame.h"

#include <vector>

#include "picker/picker_state.h"
#include "platform/pc/video.h"
#include "screen/attributes.h"
#include "screen/cells.h"
#include "screen/regions.h"
#include "util/search_fold.h"

namespace {

constexpr char kFrameLine = '\xC4';
constexpr char kLeftBracket = '\xB4';
constexpr char kRightBracket = '\xC3';
constexpr int kFlagColumns = 4;  // L, M, T and S at the line's end
constexpr const char* kWarningMark = "~*Warning*~";

// Cells a text takes: its tildes take none.
int CellsOf(const Text& highlighted) {
    int cells = 0;
    for (char character : highlighted.View())
        if (character != '~') ++cells;
    return cells;
}

// The caption in two parts: the query as typed (written as it is, tildes and all), then the
// rest with its keys highlighted. The keys go where they fit; a query longer than the room
// shows its end, where the typing goes on.
void CaptionParts(const PickerState& picker, int room, Text& query_part, Text& rest) {
    const LiveFilter& live = picker.live;
    const Text no_match = picker.filter.on && picker.filter.entries.empty() ? "  ~no match~" : "";
    const Text keys = live.open ? "   ~Enter~ to the list  ~Esc~ clear  ~\x18\x19~ earlier"
                                : "   ~Esc~ all taglines  ~|~ new filter";
    query_part = "Filter: ";
    const int query_room = room - static_cast<int>(query_part.size()) - CellsOf(no_match);
    Text query = live.typed;
    if (static_cast<int>(query.size()) > query_room)
        query = Copy(query, static_cast<int>(query.size()) - query_room + 1, query_room);
    query_part += query;
    rest = no_match;
    if (static_cast<int>(query_part.size()) + CellsOf(rest) + CellsOf(keys) <= room) rest += keys;
}

}  // namespace

void DrawFilterCaption(PickerState& picker) {
    LiveFilter& live = picker.live;
    const int row = picker.y2 + 1;
    // Columns counted from 0 for the saved line: the frame's line from x1 to x2.
    if (!live.open && !picker.filter.on) {
        if (live.caption_shown) RestoreRegion(picker.x1 - 1, row - 1, picker.x2 - 1, row - 1, live.bottom_line);
        live.caption_shown = false;
        return;
    }
    if (!live.caption_shown) live.bottom_line = SaveRegion(picker.x1 - 1, row - 1, picker.x2 - 1, row - 1);
    live.caption_shown = true;
    const int line_cells = picker.x2 - picker.x1 + 1 - kFlagColumns;
    WriteAt(RepeatChar(kFrameLine, line_cells), picker.x1, row, picker.attr);
    const int room = line_cells - 4;  // a cell of line at each end, and the two brackets
    Text query_part, rest;
    CaptionParts(picker, room, query_part, rest);
    int column = picker.x1 + 1;
    WriteAt(Text(std::string_view(&kLeftBracket, 1)) + query_part, column, row, picker.attr);
    column += 1 + static_cast<int>(query_part.size());
    // The query's end takes the typing.
    if (live.open) BiosSetCursorPosition(column - 1, row - 1);
    WriteHighlighted(rest + kRightBracket, column, row, picker.attr);
}

void MarkFilterMatches(const PickerState& picker) {
    const TaglineFilterState& filter = picker.filter;
    if (!filter.on) return;
    const std::uint8_t mark_attr = MakeAttr(FgOf(kHighlightAttr), BgOf(picker.attr));
    const std::int32_t count = ListedCount(filter, picker.store);
    const std::int32_t top = picker.list.TopIndex;
    Text tagline;
    for (std::int32_t i = top; i <= top + picker.page && i <= count; ++i) {
        tagline.Clear();
        ReadTagline(picker.store, ListedEntry(filter, i), tagline);
        // The row as the page shows it: the warning mark first where it has one.
        const bool warned = !picker.toggles.AllowLongTaglines &&
                            static_cast<std::int32_t>(tagline.size()) > picker.settings.TagWrap;
        const Text shown = warned ? kWarningMark + tagline : tagline;
        const std::size_t mark_length = warned ? Text(kWarningMark).size() : 0;
        std::vector<bool> marked(shown.size(), false);
        const Text upper = SearchFold(tagline);
        for (const Text& word : filter.words) {
            const std::string_view text = upper.View();
            for (std::size_t at = text.find(word.View()); at != std::string_view::npos;
                 at = text.find(word.View(), at + 1))
                for (std::size_t k = 0; k < word.size() && mark_length + at + k < marked.size(); ++k)
                    marked[mark_length + at + k] = true;
        }
        // The tildes take no cells, as the page drew them.
        int column = picker.x1;
        const int row = picker.y1 + static_cast<int>(i - top);
        for (std::size_t at = static_cast<std::size_t>(picker.ColumnOffset - 1);
             at < shown.size() && at < static_cast<std::size_t>(picker.ColumnOffset - 1 + picker.width);
             ++at) {
            if (shown[at] == '~') continue;
            if (marked[at]) PaintAttr(mark_attr, column, row, 1, kStepAlongRow);
            ++column;
        }
    }
}
