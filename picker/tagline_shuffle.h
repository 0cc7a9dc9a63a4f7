// Space: a random tagline that does not repeat. Each press takes one of the usable taglines
// of the list (not deleted, not blank) that no press has shown since the round began, in
// random order, so every one comes once before any comes again; the taglines appended to
// messages lately (the history) come last in a round while others are left. The rounds
// follow the store as it changes: a tagline added joins the round, one deleted leaves it.
#pragma once

#include <cstdint>
#include <vector>

#include "picker/tagline_filter.h"
#include "picker/tagline_history.h"
#include "picker/tagline_store.h"

// The taglines shown in this round.
struct TaglineShuffle {
    std::vector<bool> shown;  // by entry of the store
};

// The list position of the next tagline of the round, which counts as shown from now on;
// 0 without a usable tagline.
std::int32_t ShuffledTagline(TaglineShuffle& shuffle, const TaglineFilterState& filter,
                             TaglineStore& store, TaglineHistory& history);

// A new round, for a newly loaded file.
void ResetTaglineShuffle(TaglineShuffle& shuffle);
