#include "picker/tagline_shuffle.h"

#include <cstdint>
#include <vector>

#include "picker/picker_state.h"
#include "picker/tagline_file.h"
#include "picker/tagline_filter.h"
#include "picker/tagline_history.h"
#include "picker/tagline_store.h"
#include "platform/process/host.h"
#include "util/strings.h"

namespace {

std::vector<bool> ShownThisRound;  // by entry of the store

bool Shown(std::int32_t entry) {
    return static_cast<std::size_t>(entry) < ShownThisRound.size() &&
           ShownThisRound[static_cast<std::size_t>(entry)];
}

// The list positions whose taglines are still to come in this round: the ones not in the
// history when there are such, else all of them.
std::vector<std::int32_t> StillToCome() {
    std::vector<std::int32_t> fresh, recent;
    Text tagline;
    for (std::int32_t position = 1; position <= ListedCount(); ++position) {
        std::int32_t entry = ListedEntry(position);
        if (Shown(entry)) continue;
        tagline.Clear();
        ReadTagline(entry, tagline);
        if (IsDeletedTagline(tagline) || Trim(tagline).empty()) continue;
        (RecentlyUsed(tagline) ? recent : fresh).push_back(position);
    }
    return fresh.empty() ? recent : fresh;
}

}  // namespace

void ResetTaglineShuffle() { ShownThisRound.clear(); }

void ShuffledTagline() {
    std::vector<std::int32_t> candidates = StillToCome();
    if (candidates.empty()) {
        ResetTaglineShuffle();
        candidates = StillToCome();
        if (candidates.empty()) return;
    }
    std::int32_t position =
        candidates[static_cast<std::size_t>(Random(static_cast<int>(candidates.size())))];
    std::int32_t entry = ListedEntry(position);
    if (ShownThisRound.size() <= static_cast<std::size_t>(entry))
        ShownThisRound.resize(static_cast<std::size_t>(entry) + 1, false);
    ShownThisRound[static_cast<std::size_t>(entry)] = true;
    // The rows between the window's first and last, as the pick has always used them: the
    // tagline shows with a neighbour above and below it.
    int row = Picker.y1 + 1 + Random(Picker.page - 1);
    if (row > Picker.y2) row = Picker.y2;
    PlaceListEntry(Picker.list, position, row, PickerListBounds());
}
