#include "converter/line_conversion.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "converter/keyword_search.h"

namespace {

// Deletes length characters at the 0-based position and puts replacement there; what
// passes 255 characters is cut.
void ReplaceAt(Text& text, std::size_t position, std::size_t length, const KeywordText& replacement) {
    std::size_t tail_from = position + length;
    std::size_t tail_to = position + replacement.size();
    if (tail_to < Text::kMax) {
        std::size_t moved = std::min(text.size() - tail_from, Text::kMax - tail_to);
        std::memmove(text.data() + tail_to, text.data() + tail_from, moved);
        text.length = static_cast<std::uint8_t>(tail_to + moved);
    } else {
        text.length = static_cast<std::uint8_t>(Text::kMax);
    }
    std::memcpy(text.data() + position, replacement.data(), std::min(replacement.size(), Text::kMax - position));
}

}  // namespace

Text ConvertLine(const KeywordSearchTable& table, const Text& line, LineOutcome& outcome) {
    outcome = LineOutcome::kConverted;
    Text result = line;
    // The scan holds the line upper-cased beside it through every replacement. The inserted
    // replacements are upper case already, so both change alike and are cut alike.
    KeywordScan scan;
    ScanLine(table, line, scan);
    int entry = FindKeyword(scan);

    // Each replacement leads from one state (the line and the entry being replaced) to the
    // next, so a state seen twice means the conversion would go on for ever. The states are
    // compared with one saved state, saved anew after 1, 3, 7, 15, ... replacements (Brent's
    // way of finding a cycle), which finds every cycle without keeping a list of states.
    Text saved_line;
    int saved_entry = -1;
    long replacements = 0;
    long since_saved = 1;
    long save_interval = 1;

    // Replace-all searches from the start after every replacement; an occurrence before
    // the one just replaced can only be one that overlaps the replacement, so the search
    // may begin one keyword length before it.
    std::size_t search_from = 0;
    // While no keyword of a lower entry occurs in the line, the scan holds the entry exactly
    // where its keyword ends, so the next occurrence is found there without comparing text.
    bool entry_is_lowest = true;
    while (entry != -1) {
        const KeywordText& keyword = table.keyword[entry];
        std::size_t position = std::string_view::npos;
        if (entry_is_lowest) {
            std::size_t first_end = search_from + keyword.size() - 1;
            const auto* end = first_end < scan.upper.size()
                                  ? static_cast<const std::uint8_t*>(
                                        std::memchr(scan.entry + first_end, entry, scan.upper.size() - first_end))
                                  : nullptr;
            if (end != nullptr) position = static_cast<std::size_t>(end - scan.entry) - (keyword.size() - 1);
        } else {
            position = scan.upper.View().find(keyword.View(), search_from);
        }
        if (position == std::string_view::npos) {
            entry = FindKeyword(scan);
            search_from = 0;
            entry_is_lowest = true;
            continue;
        }
        const KeywordText& replacement = table.replacement[entry];
        ReplaceAt(result, position, keyword.size(), replacement);
        if (ReplaceInScan(table, scan, position, keyword.size(), replacement) < entry) entry_is_lowest = false;
        search_from = position >= keyword.size() - 1 ? position - (keyword.size() - 1) : 0;

        ++replacements;
        if ((entry == saved_entry && result == saved_line) || replacements >= kMostReplacements) {
            outcome = LineOutcome::kStopped;
            break;
        }
        if (since_saved == save_interval) {
            saved_line = result;
            saved_entry = entry;
            save_interval *= 2;
            since_saved = 0;
        }
        ++since_saved;
    }
    return result;
}
