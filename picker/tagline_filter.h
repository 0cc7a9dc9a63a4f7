// The filtered view of the picker: only the taglines that hold every word of a query, in any
// order, in file order. The
// list then counts its positions 1..ListedCount(); every command acts on the entry of the
// store shown at the bar's position. Saving still writes the whole store.
#pragma once

#include <cstdint>
#include <vector>

#include "picker/tagline_store.h"
#include "platform/text/text.h"

struct TaglineFilterState {
    bool on = false;
    Text text;                           // in the search case (util/search_fold.h)
    std::vector<Text> words;             // of text, split at blanks
    std::vector<std::int32_t> entries;   // the entries shown, in file order
};

// True when tagline holds upper_text (in the search case), compared in that case.
bool TaglineHolds(const Text& tagline, const Text& upper_text);

// The words of a query, split at blanks; none for a query of blanks.
std::vector<Text> QueryWords(const Text& query);
// True when tagline holds every one of the words, in the search case.
bool TaglineHoldsWords(const Text& tagline, const std::vector<Text>& upper_words);

// The positions of the list: the store's count, or the filter's matches.
std::int32_t ListedCount(const TaglineFilterState& filter, const TaglineStore& store);
// The store's entry at list position: the position itself without a filter; 0 (no entry)
// beyond the matches of a filter.
std::int32_t ListedEntry(const TaglineFilterState& filter, std::int32_t position);

// Shows only the taglines of the store that hold every word of text; a text without a word
// shows all again.
void SetTaglineFilter(TaglineFilterState& filter, TaglineStore& store, const Text& text);
void ClearTaglineFilter(TaglineFilterState& filter);
// An entry added at the end of the store is shown by the filter too.
void ListAddedEntry(TaglineFilterState& filter, std::int32_t entry);
// The list position of entry, 0 when the filter does not show it.
std::int32_t ListedPositionOf(const TaglineFilterState& filter, std::int32_t entry);

// The first list position from `from` on, wrapping at the end, whose tagline holds
// upper_text; 0 when none does.
std::int32_t FindListedTagline(const TaglineFilterState& filter, TaglineStore& store,
                               const Text& upper_text, std::int32_t from);
