// Find first / find next on the host: one directory's matches for a DOS pattern.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/files/files.h"
#include "platform/text/text.h"

// The matches of one search, kept by the host layer between find-first and its end.
struct SearchState;
struct SearchStateRelease {
    void operator()(SearchState* state) const;
};

// One directory's matches, fixed at find-first time, in sorted order (without regard to case).
// Names longer than a DOS name are kept whole. The record owns its search, so it moves but
// is not copied, and a search left before its end is released with the record.
struct SearchRec {
    Text name;
    std::uint8_t attributes = 0;
    std::uint32_t size = 0;
    std::uint32_t packed_time = 0;
    // Host state of the search; callers do not touch it.
    std::uint32_t next_index = 0;
    std::unique_ptr<SearchState, SearchStateRelease> state;
};

// The pattern's directory part is searched; its name part matches with DOS wildcards (name and
// extension matched separately, case-insensitive). With the mask: ordinary and read-only files
// always; hidden files (a name starting with ".") only with 02h; directories only with 10h;
// system files and volume labels never. Returns 0 and the first match, or 18 / 2 / 3.
// The DOS wildcard test of one name: name and extension (split at the last ".") matched
// separately, "?" any character or none at the end of the part, "*" the rest of the part.
bool DosWildcardMatch(std::string_view pattern, std::string_view name);
int FindFirst(std::string_view pattern, std::uint8_t mask, SearchRec& rec);
int FindNext(SearchRec& rec);   // 0 and the next match, or 18 at the end (state released)
void FindClose(SearchRec& rec); // releases the state of a search left before its end
