#include "converter/keyword_search.h"

#include <algorithm>
#include <cstring>

#include "util/strings.h"

namespace {

// Adds a keyword to the trie of the automaton; returns the state it ends in.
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

// Runs the automaton over characters from..end of the scan, starting in the state after
// from - 1. With resume_from set, it stops at the first character from resume_from on
// whose state is already the stored one: from there on the stored states hold. Returns the
// lowest entry it stored.
std::uint8_t Rescan(const KeywordSearchTable& table, KeywordScan& scan, std::size_t from, std::size_t resume_from) {
    const std::uint32_t* rows = table.rows.data();
    std::uint32_t state = from == 0 ? 0 : scan.state[from - 1];
    std::uint8_t lowest = kNoEntry;
    for (std::size_t i = from; i < scan.upper.size(); ++i) {
        state = rows[state + table.byte_column[scan.upper.Byte(i)]];
        if (i >= resume_from && state == scan.state[i]) break;
        scan.state[i] = state;
        scan.entry[i] = static_cast<std::uint8_t>(rows[state]);
        lowest = std::min(lowest, scan.entry[i]);
    }
    return lowest;
}

}  // namespace

void PrepareKeywordSearch(const KeywordFile& keywords, KeywordSearchTable& table) {
    table = KeywordSearchTable{};
    std::fill(std::begin(table.byte_column), std::end(table.byte_column), 1);
    // Keywords hold no a..z (they are upper-cased), no blank and no TAB, so at most 228
    // byte values get a class of their own and a column fits in a byte.
    std::uint32_t classes = 1;
    for (int entry = 1; entry <= keywords.KeywordCount; ++entry) {
        table.keyword[entry] = UpperCase(WordAt(keywords.KeywordTable[entry], 1));
        table.replacement[entry] = UpperCase(WordAt(keywords.KeywordTable[entry], 2));
        const KeywordText& keyword = table.keyword[entry];
        for (std::size_t i = 0; i < keyword.size(); ++i) {
            std::uint8_t& column = table.byte_column[keyword.Byte(i)];
            if (column == 1) column = static_cast<std::uint8_t>(1 + classes++);
        }
    }

    table.row_length = 1 + classes;
    table.rows.assign(table.row_length, 0);
    table.rows[0] = kNoEntry;
    for (int entry = 1; entry <= keywords.KeywordCount; ++entry) {
        if (table.keyword[entry].empty()) continue;
        std::uint32_t end = AddToTrie(table, table.keyword[entry]);
        // Entries are added in order: the first entry with this keyword keeps the state.
        table.rows[end] = std::min<std::uint32_t>(table.rows[end], entry);
    }
    CompleteAutomaton(table);
}

void ScanLine(const KeywordSearchTable& table, const Text& line, KeywordScan& scan) {
    scan.upper = UpperCase(line);
    std::memset(scan.entry, kNoEntry, sizeof scan.entry);
    Rescan(table, scan, 0, scan.upper.size());
}

std::uint8_t ReplaceInScan(const KeywordSearchTable& table, KeywordScan& scan, std::size_t position,
                           std::size_t length, const KeywordText& replacement) {
    Text& upper = scan.upper;
    std::size_t old_length = upper.size();
    std::size_t tail_from = position + length;
    std::size_t tail_to = position + replacement.size();
    // The characters behind the replaced ones move, with their states, and what passes 255
    // is cut.
    if (tail_to < Text::kMax) {
        std::size_t moved = std::min(upper.size() - tail_from, Text::kMax - tail_to);
        std::memmove(upper.data() + tail_to, upper.data() + tail_from, moved);
        std::memmove(scan.state + tail_to, scan.state + tail_from, moved * sizeof scan.state[0]);
        std::memmove(scan.entry + tail_to, scan.entry + tail_from, moved);
        upper.length = static_cast<std::uint8_t>(tail_to + moved);
    } else {
        upper.length = static_cast<std::uint8_t>(Text::kMax);
    }
    std::memcpy(upper.data() + position, replacement.data(), std::min(replacement.size(), Text::kMax - position));
    if (upper.size() < old_length) std::memset(scan.entry + upper.size(), kNoEntry, old_length - upper.size());
    // Behind the replacement the characters are the old ones: once a state equals the
    // stored one, the rest of the stored states holds.
    return Rescan(table, scan, position, tail_to);
}

int FindKeyword(const KeywordScan& scan) {
    // The lowest entry of all, sixteen characters at a time.
    using Block = std::uint8_t __attribute__((vector_size(KeywordScan::kBlock)));
    Block lowest;
    std::memset(&lowest, kNoEntry, sizeof lowest);
    std::size_t blocks = (scan.upper.size() + KeywordScan::kBlock - 1) / KeywordScan::kBlock;
    for (std::size_t block = 0; block < blocks; ++block) {
        Block entries;
        std::memcpy(&entries, scan.entry + block * KeywordScan::kBlock, sizeof entries);
        lowest = entries < lowest ? entries : lowest;
    }
    std::uint8_t result = kNoEntry;
    for (std::size_t i = 0; i < KeywordScan::kBlock; ++i) result = std::min<std::uint8_t>(result, lowest[i]);
    return result == kNoEntry ? -1 : result;
}
