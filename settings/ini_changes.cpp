#include "settings/ini_changes.h"

#include <string>

namespace {

bool IsNill(const Text& text) { return text == "NILL"; }

}  // namespace

bool ApplyIniChange(IniCache& cache, const IniChange& change) {
    IniBlocks::iterator block;
    const bool section_found = FindIniSection(cache, change.section, block);
    IniLines::iterator line;
    const bool entry_found = section_found && FindIniKey(*block, change.key, line);
    if (IsNill(change.key) && IsNill(change.value)) {
        if (section_found) RemoveIniSection(cache, block);
        return section_found;
    }
    if (IsNill(change.value)) {
        if (entry_found) RemoveIniLine(*block, line);
        return entry_found;
    }
    // Built whole: a key and a value of a text each make a line longer than a text.
    std::string entry = change.key.Str() + "=" + change.value.Str();
    if (entry_found) {
        if (*line == entry) return false;
        ReplaceIniLine(line, std::move(entry));
    } else if (section_found) {
        InsertIniLine(cache, block, std::move(entry));
    } else {
        AppendIniLine(cache, Text("[" + change.section + "]").Str());
        AppendIniLine(cache, std::move(entry));
    }
    return true;
}

void ReplayIniChanges(IniCache& cache, const IniChanges& changes) {
    for (const IniChange& change : changes) ApplyIniChange(cache, change);
}
