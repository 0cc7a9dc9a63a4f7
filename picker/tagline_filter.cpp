/*
 * Narrows the list by keeping the numbers of the matching store entries in a vector, so that
 * position p shows entries[p - 1]; with the filter off, position and entry are the same number.
 * SetTaglineFilter fills the vector in one pass over the store, and ListedEntry and
 * ListedPositionOf translate between the two numberings. An edit of a tagline does not update the
 * vector: it changes when the filter is set or cleared, or when ListAddedEntry appends to it.
 */
#include "picker/tagline_filter.h"

#include <algorithm>

#include "util/search_fold.h"

bool TaglineHolds(const Text& tagline, const Text& upper_text) {
    return Pos(upper_text, SearchFold(tagline)) > 0;
}

std::vector<Text> QueryWords(const Text& query) {
    std::vector<Text> words;
    Text word;
    for (char character : query.View()) {
        if (character != ' ') {
            word += character;
            continue;
        }
        // A blank at the start or after another blank ends no word: "a  b" gives two words, not
        // three.
        if (!word.empty()) words.push_back(word);
        word.Clear();
    }
    if (!word.empty()) words.push_back(word);
    return words;
}

bool TaglineHoldsWords(const Text& tagline, const std::vector<Text>& upper_words) {
    const Text upper = SearchFold(tagline);
    for (const Text& word : upper_words)
        if (Pos(word, upper) == 0) return false;
    return true;
}

std::int32_t ListedCount(const TaglineFilterState& filter, const TaglineStore& store) {
    if (!filter.on) return store.count;
    return static_cast<std::int32_t>(filter.entries.size());
}

std::int32_t ListedEntry(const TaglineFilterState& filter, std::int32_t position) {
    if (!filter.on) return position;
    if (position < 1 || position > static_cast<std::int32_t>(filter.entries.size())) return 0;
    return filter.entries[static_cast<std::size_t>(position - 1)];
}

void ClearTaglineFilter(TaglineFilterState& filter) { filter = TaglineFilterState(); }

void SetTaglineFilter(TaglineFilterState& filter, TaglineStore& store, const Text& text) {
    ClearTaglineFilter(filter);
    std::vector<Text> words = QueryWords(SearchFold(text));
    // The filter stays off here, unlike a query that matches nothing, which leaves it on with an
    // empty list.
    if (words.empty()) return;
    filter.on = true;
    filter.text = SearchFold(text);
    filter.words = std::move(words);
    Text tagline;
    for (std::int32_t i = 1; i <= store.count; ++i) {
        tagline.Clear();
        ReadTagline(store, i, tagline);
        if (TaglineHoldsWords(tagline, filter.words)) filter.entries.push_back(i);
    }
}

void ListAddedEntry(TaglineFilterState& filter, std::int32_t entry) {
    // Appended without a test against the words, so a new tagline stays in view even if it does
    // not match.
    if (filter.on) filter.entries.push_back(entry);
}

std::int32_t ListedPositionOf(const TaglineFilterState& filter, std::int32_t entry) {
    if (!filter.on) return entry;
    auto found = std::find(filter.entries.begin(), filter.entries.end(), entry);
    if (found == filter.entries.end()) return 0;
    return static_cast<std::int32_t>(found - filter.entries.begin()) + 1;
}

std::int32_t FindListedTagline(const TaglineFilterState& filter, TaglineStore& store,
                               const Text& upper_text, std::int32_t from) {
    const std::int32_t count = ListedCount(filter, store);
    Text tagline;
    for (std::int32_t step = 0; step < count; ++step) {
        // With 5 positions and from 4 this visits 4, 5, 1, 2, 3; from 6 starts at 1. from must be
        // at least 1, and an empty list never gets to the division.
        std::int32_t position = (from - 1 + step) % count + 1;
        tagline.Clear();
        ReadTagline(store, ListedEntry(filter, position), tagline);
        if (TaglineHolds(tagline, upper_text)) return position;
    }
    return 0;
}
