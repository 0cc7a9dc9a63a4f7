// Which keyword of the table a line holds first: the lowest entry whose upper-cased keyword
// occurs anywhere in the upper-cased line.
//
// All keywords are searched in one pass over the line by an automaton (Aho-Corasick) built
// once from the table, instead of one substring search per entry.
#pragma once

#include <cstdint>
#include <vector>

#include "converter/keyword_file.h"
#include "platform/text.h"

struct KeywordSearchTable {
    // Entries 1..KeywordCount: word 1 and word 2 of each definition, upper-cased.
    KeywordText keyword[kMostKeywords + 1];
    KeywordText replacement[kMostKeywords + 1];

    // The automaton, one row per state: the row's first cell is the lowest entry whose
    // keyword ends in that state (its own or one of its suffixes), kNoEntry for none; the
    // cells after it are the next state's row offset for each byte class. Only bytes that
    // occur in some keyword have a class of their own; all others share class 0.
    std::vector<std::uint32_t> rows;
    std::uint32_t row_length = 2;
    std::uint8_t byte_column[256] = {};  // 1 + the byte's class
    // The lowest entry with a keyword: a line holding it needs no further search.
    std::uint32_t lowest_entry = 0;
};

constexpr std::uint32_t kNoEntry = 0xFFFFFFFFu;

extern KeywordSearchTable SearchTable;

// Builds SearchTable from KeywordTable[1..KeywordCount].
void PrepareKeywordSearch();

// The number of the first definition whose keyword occurs in the line, or -1. The caller
// passes the line already upper-cased. An empty keyword never matches.
int FindKeyword(const Text& upper_line);
