// Which keyword of the table a line holds first: the lowest entry whose upper-cased keyword
// occurs anywhere in the upper-cased line.
//
// All keywords are searched at once by an automaton (Aho-Corasick) built from the table. A
// line is scanned once, and the scan keeps, for every character, the automaton's state
// after it and the lowest entry whose keyword ends there. A replacement in the line changes
// those only from the replacement up to where the states meet the old ones again (at most
// one keyword length behind it), so the line is never scanned whole a second time.
#pragma once

#include <cstdint>
#include <vector>

#include "converter/keyword_file.h"
#include "platform/text/text.h"

// Entries are 1..200; this marks "no keyword ends here".
constexpr std::uint8_t kNoEntry = 255;

struct KeywordSearchTable {
    // Entries 1..KeywordCount of the keyword file: word 1 and word 2 of each definition, upper-cased.
    KeywordText keyword[kMostKeywords + 1];
    KeywordText replacement[kMostKeywords + 1];

    // The automaton, one row per state: the row's first cell is the lowest entry whose
    // keyword ends in that state (its own or one of its suffixes), kNoEntry for none; the
    // cells after it are the next state's row offset for each byte class. Only bytes that
    // occur in some keyword have a class of their own; all others share class 0.
    std::vector<std::uint32_t> rows;
    std::uint32_t row_length = 2;
    std::uint8_t byte_column[256] = {};  // 1 + the byte's class
};

// Builds the search table from the keyword file's entries.
void PrepareKeywordSearch(const KeywordFile& keywords, KeywordSearchTable& table);

// One line as the automaton has read it.
struct KeywordScan {
    static constexpr std::size_t kBlock = 16;
    Text upper;                // the line, upper-cased
    std::uint32_t state[255];  // the state after each character
    // The lowest entry whose keyword ends at each character; kNoEntry beyond the line, up
    // to whole blocks of kBlock, so that the lowest of all is taken a block at a time.
    alignas(kBlock) std::uint8_t entry[256];
};

// Upper-cases the line and scans it.
void ScanLine(const KeywordSearchTable& table, const Text& line, KeywordScan& scan);

// Deletes length characters at the 0-based position of the scanned line, inserts the
// replacement there (upper case already; the line is cut to 255 characters), and brings the
// scan up to date. Returns the lowest entry among those that end at a character whose state
// changed (kNoEntry for none): the other characters keep the entries they had.
std::uint8_t ReplaceInScan(const KeywordSearchTable& table, KeywordScan& scan, std::size_t position,
                           std::size_t length, const KeywordText& replacement);

// The number of the first definition whose keyword occurs in the scanned line, or -1. An
// empty keyword never matches.
int FindKeyword(const KeywordScan& scan);
