/*
 * Narrows the list by keeping a vector of matching store entries, so a list position becomes an
 * entry by one lookup and an entry becomes a position by a search. With the filter off the two
 * numbers are equal and the vector is not consulted. Matches are gathered when the filter is set;
 * nothing here tests an entry again after that.
 */
#include "picker/tagline_filter.h"

#include <algorithm>

#include "picker/tagline_store.h"
#include "util/strings.h"

TaglineFilterState TaglineFilter;

bool TaglineHolds(const Text& tagline, const Text& upper_text) {
    return Pos(upper_text, UpperCase(tagline)) > 0;
}

std::int32_t ListedCount() {
    if (!TaglineFilter.on) return TaglineCount;
    return static_cast<std::int32_t>(TaglineFilter.entries.size());
}

std::int32_t ListedEntry(std::int32_t position) {
    if (!TaglineFilter.on) return position;
    if (position < 1 || position > ListedCount()) return 0;
    return TaglineFilter.entries[static_cast<std::size_t>(position - 1)];
}

void ClearTaglineFilter() { TaglineFilter = TaglineFilterState(); }

void SetTaglineFilter(const Text& text) {
    ClearTaglineFilter();
    if (text.empty()) return;
    TaglineFilter.on = true;
    TaglineFilter.text = UpperCase(text);
    Text tagline;
    for (std::int32_t i = 1; i <= TaglineCount; ++i) {
        // A slot that cannot be read leaves the text alone, so without this the previous tagline
        // would be tested again.
        tagline.Clear();
        ReadTagline(i, tagline);
        if (TaglineHolds(tagline, TaglineFilter.text)) TaglineFilter.entries.push_back(i);
    }
}

void ListAddedEntry(std::int32_t entry) {
    if (TaglineFilter.on) TaglineFilter.entries.push_back(entry);
}

std::int32_t ListedPositionOf(std::int32_t entry) {
    if (!TaglineFilter.on) return entry;
    auto found = std::find(TaglineFilter.entries.begin(), TaglineFilter.entries.end(), entry);
    if (found == TaglineFilter.entries.end()) return 0;
    return static_cast<std::int32_t>(found - TaglineFilter.entries.begin()) + 1;
}

std::int32_t FindListedTagline(const Text& upper_text, std::int32_t from) {
    const std::int32_t count = ListedCount();
    Text tagline;
    for (std::int32_t step = 0; step < count; ++step) {
        // Wraps within 1..count: with count 5 and from 4, the steps give 4, 5, 1, 2, 3. An empty
        // list skips the loop, so the modulo never sees zero.
        std::int32_t position = (from - 1 + step) % count + 1;
        tagline.Clear();
        ReadTagline(ListedEntry(position), tagline);
        if (TaglineHolds(tagline, upper_text)) return position;
    }
    return 0;
}
