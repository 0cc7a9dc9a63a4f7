/*
 * Draws a random position from the list as filtered now, leaving out entries already marked as
 * shown. The candidates are gathered afresh from the store on every call, and only the marks last
 * between calls. They are kept by store entry, not by list position, so they stay right when the
 * filter changes.
 */
#include "picker/tagline_shuffle.h"

#include "picker/tagline_text.h"
#include "platform/process/host.h"
#include "util/strings.h"

namespace {

bool Shown(const TaglineShuffle& shuffle, std::int32_t entry) {
    // An entry past the end of the vector counts as not shown, so an entry added later needs no
    // setup here.
    return static_cast<std::size_t>(entry) < shuffle.shown.size() &&
           shuffle.shown[static_cast<std::size_t>(entry)];
}

// The list positions whose taglines are still to come in this round: the ones not in the
// history when there are such, else all of them.
std::vector<std::int32_t> StillToCome(const TaglineShuffle& shuffle, const TaglineFilterState& filter,
                                      TaglineStore& store, TaglineHistory& history) {
    std::vector<std::int32_t> fresh, recent;
    Text tagline;
    for (std::int32_t position = 1; position <= ListedCount(filter, store); ++position) {
        std::int32_t entry = ListedEntry(filter, position);
        if (Shown(shuffle, entry)) continue;
        // A failed read leaves the text as it was; cleared first, such an entry counts as blank
        // instead of repeating the one before.
        tagline.Clear();
        ReadTagline(store, entry, tagline);
        if (IsDeletedTagline(tagline) || Trim(tagline).empty()) continue;
        (RecentlyUsed(history, tagline) ? recent : fresh).push_back(position);
    }
    return fresh.empty() ? recent : fresh;
}

}  // namespace

void ResetTaglineShuffle(TaglineShuffle& shuffle) { shuffle.shown.clear(); }

std::int32_t ShuffledTagline(TaglineShuffle& shuffle, const TaglineFilterState& filter,
                             TaglineStore& store, TaglineHistory& history) {
    std::vector<std::int32_t> candidates = StillToCome(shuffle, filter, store, history);
    if (candidates.empty()) {
        // Nothing left means the round is over or no tagline is usable. Clearing the marks and
        // looking again tells which: still empty means none is usable.
        ResetTaglineShuffle(shuffle);
        candidates = StillToCome(shuffle, filter, store, history);
        if (candidates.empty()) return 0;
    }
    std::int32_t position =
        candidates[static_cast<std::size_t>(Random(static_cast<int>(candidates.size())))];
    std::int32_t entry = ListedEntry(filter, position);
    // Entries count from 1 and index directly: entry 7 needs a size of 8.
    if (shuffle.shown.size() <= static_cast<std::size_t>(entry))
        shuffle.shown.resize(static_cast<std::size_t>(entry) + 1, false);
    shuffle.shown[static_cast<std::size_t>(entry)] = true;
    return position;
}
