// What a run changed in its INI file, kept as the writes that changed it, so that a commit
// can carry them over to the file as it stands then: another run that committed meanwhile
// keeps its keys, and this run's own keys are set again on top of them.
#pragma once

#include <vector>

#include "platform/text/text.h"
#include "settings/ini_cache.h"

// One write as WriteIniString takes it: the value exactly "NILL" deletes the entry, key and
// value exactly "NILL" delete the section, any other value sets the entry.
struct IniChange {
    Text section;
    Text key;
    Text value;
};
using IniChanges = std::vector<IniChange>;

// Carries out the write in the cache. True when the cache's text changed: a write of the
// line as it stands (same key spelling, same value) or a delete of nothing is no change.
bool ApplyIniChange(IniCache& cache, const IniChange& change);

// The writes again, in their order, on another cache: the file as another run left it.
void ReplayIniChanges(IniCache& cache, const IniChanges& changes);
