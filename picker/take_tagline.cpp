#include "picker/take_tagline.h"

#include <span>

#include "picker/line_editor.h"
#include "picker/list_choice.h"
#include "picker/tagline_history.h"
#include "platform/files/files.h"
#include "platform/files/text_file.h"
#include "screen/cells.h"
#include "screen/frames.h"
#include "screen/regions.h"
#include "util/strings.h"

namespace {

constexpr int kLongestQuotePrefix = 5;

// The text after start at the beginning of s, when s begins with it.
bool After(const Text& s, std::string_view start, Text& rest) {
    if (start.empty() || s.View().substr(0, start.size()) != start) return false;
    rest = Copy(s, static_cast<int>(start.size()) + 1, Text::kMax);
    return true;
}

// A tagline's start at the beginning of rest: the marker and a blank.
bool MarkedStart(const Text& rest, const Text& marker, Text& after) {
    return !marker.empty() && After(rest, marker.Str() + " ", after);
}

// A quoted tagline's start: "... " as well, the start most readers give theirs.
bool QuotedStart(const Text& rest, const Text& marker, Text& after) {
    return After(rest, "... ", after) || MarkedStart(rest, marker, after);
}

// The entry of the store that holds tagline, 0 when none does.
std::int32_t EntryHolding(TaglineStore& store, const Text& tagline) {
    Text entry;
    for (std::int32_t i = 1; i <= store.count; ++i) {
        entry.Clear();
        ReadTagline(store, i, entry);
        if (SameTagline(entry, tagline)) return i;
    }
    return 0;
}

PickerStep GoToEntry(PickerState& picker, std::int32_t entry) {
    PickerStep step = PickerStep::kRedraw;
    if (ListedPositionOf(picker.filter, entry) == 0) {
        // The filter hides it: the whole list again.
        ClearTaglineFilter(picker.filter);
        step = PickerStep::kNewList;
    }
    ShowListEntry(picker.list, ListedPositionOf(picker.filter, entry), PickerListBounds(picker));
    return step;
}

Text TaglineRowText(const Text& tagline, int width) { return FitWidth(tagline, width); }

}  // namespace

bool TaglineOfMessageLine(const Text& line, const Text& marker, Text& tagline) {
    // Unquoted, "... " begins the writer's own words; only the marker marks a tagline there.
    Text after;
    if (!MarkedStart(line, marker, after)) {
        int quote = Pos("> ", Copy(line, 1, kLongestQuotePrefix + 2));
        if (quote == 0 || !QuotedStart(Copy(line, quote + 2, Text::kMax), marker, after))
            return false;
    }
    tagline = Trim(after);
    return !tagline.empty();
}

std::vector<Text> TaglinesInMessage(const Text& path, const Text& marker) {
    std::vector<Text> taglines;
    TextFile file;
    if (path.empty() || TextOpenRead(path.View(), file) != kDosOk) return taglines;
    Text line, tagline;
    while (!TextEof(file)) {
        if (TextReadLine(file, line) != kDosOk) break;
        if (!TaglineOfMessageLine(line, marker, tagline)) continue;
        bool known = false;
        for (const Text& taken : taglines) known = known || SameTagline(taken, tagline);
        if (!known) taglines.push_back(tagline);
    }
    TextClose(file);
    return taglines;
}

PickerStep TakeFromMessage(PickerState& picker) {
    std::vector<Text> taglines =
        TaglinesInMessage(picker.message_file, Text(picker.settings.Marker));
    if (taglines.empty()) {
        Beep();
        return PickerStep::kStay;
    }
    // Like the file chooser's window, as wide as the list.
    const int x1 = picker.x1 + 2, y1 = picker.y1, x2 = picker.x2 - 2, y2 = picker.y2;
    SavedRegion saved = SaveRegion(x1 - 2, y1 - 2, x2 + 2, y2 + 2);
    DrawFramedWindow("Taglines in the message", 15, kCaptionTop, x1, y1, x2, y2, picker.attr, 1);
    DrawShadow(x1, y1, x2, y2, ShadowWidth::kNarrow);
    int index = ChooseFromList(std::span<const Text>(taglines), TaglineRowText, x1 + 1, y1 + 1,
                               x2 - 1, y2 - 1, picker.attr, picker.bar_attr);
    RestoreRegion(x1 - 2, y1 - 2, x2 + 2, y2 + 2, saved);
    if (index == -1) return PickerStep::kStay;
    const Text& chosen = taglines[static_cast<std::size_t>(index - 1)];
    std::int32_t entry = EntryHolding(picker.store, chosen);
    if (entry > 0) return GoToEntry(picker, entry);
    if (!AddTaglineAtEnd(picker, chosen)) return PickerStep::kStay;
    // A tagline with text, unlike the empty one of Ins, is a change that the save question
    // must not let go unasked.
    picker.store.modified = true;
    return PickerStep::kRedraw;
}
