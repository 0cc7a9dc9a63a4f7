#include "converter/keyword_search.h"

#include <algorithm>

#include "util/strings.h"

KeywordSearchTable SearchTable;

namespace {

// Adds the keyword of entry to the trie of the automaton; returns the state it ends in.
std::uint32_t AddToTrie(KeywordSearchTable& table, const KeywordText& keyword) {
    std::uint32_t state = 0;
    for (std::size_t i = 0; i < keyword.size(); ++i) {
        std::size_t edge = state + table.byte_column[keyword.Byte(i)];
        if (table.rows[edge] == 0) {
            // Offset 0 is the root, which is never a child: 0 means "no edge yet".
            std::uint32_t child = static_cast<std::uint32_t>(table.rows.size());
            table.rows.resize(table.rows.size() + table.row_length, 0);
            table.rows[child] = kNoEntry;
            table.rows[edge] = child;
        }
        state = table.rows[edge];
    }
    return state;
}

// Turns the trie into the full automaton: every missing edge leads where the longest
// matching suffix leads, and each state learns the lowest entry among its suffixes.
void CompleteAutomaton(KeywordSearchTable& table) {
    std::vector<std::uint32_t> queue;
    std::vector<std::uint32_t> fallback(table.rows.size() / table.row_length, 0);
    auto fallback_of = [&](std::uint32_t state) -> std::uint32_t& {
        return fallback[state / table.row_length];
    };
    queue.push_back(0);
    // Breadth first: a state's fallback is shallower, so its row is complete when used.
    for (std::size_t head = 0; head < queue.size(); ++head) {
        std::uint32_t state = queue[head];
        for (std::uint32_t column = 1; column < table.row_length; ++column) {
            std::uint32_t& next = table.rows[state + column];
            std::uint32_t via_fallback = state == 0 ? 0 : table.rows[fallback_of(state) + column];
            if (next == 0) {
                next = via_fallback;
                continue;
            }
            fallback_of(next) = via_fallback;
            table.rows[next] = std::min(table.rows[next], table.rows[via_fallback]);
            queue.push_back(next);
        }
    }
}

}  // namespace

void PrepareKeywordSearch() {
    KeywordSearchTable& table = SearchTable;
    std::fill(std::begin(table.byte_column), std::end(table.byte_column), 1);
    // Keywords hold no a..z (they are upper-cased), no blank and no TAB, so at most 228
    // byte values get a class of their own and a column fits in a byte.
    std::uint32_t classes = 1;
    table.lowest_entry = kNoEntry;
    for (int entry = 1; entry <= KeywordCount; ++entry) {
        table.keyword[entry] = UpperCase(WordAt(KeywordTable[entry], 1));
        table.replacement[entry] = UpperCase(WordAt(KeywordTable[entry], 2));
        const KeywordText& keyword = table.keyword[entry];
        for (std::size_t i = 0; i < keyword.size(); ++i) {
            std::uint8_t& column = table.byte_column[keyword.Byte(i)];
            if (column == 1) column = static_cast<std::uint8_t>(1 + classes++);
        }
        if (!keyword.empty()) table.lowest_entry = std::min<std::uint32_t>(table.lowest_entry, entry);
    }

    table.row_length = 1 + classes;
    table.rows.assign(table.row_length, 0);
    table.rows[0] = kNoEntry;
    for (int entry = 1; entry <= KeywordCount; ++entry) {
        if (table.keyword[entry].empty()) continue;
        std::uint32_t end = AddToTrie(table, table.keyword[entry]);
        // Entries are added in order: the first entry with this keyword keeps the state.
        table.rows[end] = std::min<std::uint32_t>(table.rows[end], entry);
    }
    CompleteAutomaton(table);
}

int FindKeyword(const Text& upper_line) {
    const KeywordSearchTable& table = SearchTable;
    const std::uint32_t* rows = table.rows.data();
    std::uint32_t best = kNoEntry;
    std::uint32_t state = 0;
    for (std::size_t i = 0; i < upper_line.size(); ++i) {
        state = rows[state + table.byte_column[upper_line.Byte(i)]];
        std::uint32_t entry = rows[state];
        if (entry < best) {
            best = entry;
            if (best == table.lowest_entry) break;
        }
    }
    return best == kNoEntry ? -1 : static_cast<int>(best);
}
