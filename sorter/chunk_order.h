// One chunk of an input file in memory, and its sort: the cleaning of its lines, the passes of
// QuickSortRange (the pivot taken by position, and every pass's inversions counted, as the
// console shows them), the duplicate removal and the run file's bytes. The work touches
// nothing but the chunk's own record, its own lines and its own run room, so several chunks
// can be sorted at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "sorter/compare.h"

constexpr int kChunkLines = 10000;
constexpr std::size_t kLineLength = 255;

// Slot k of the sorted table holds (rank << kLineBits) | line number. Ranks number the
// distinct lines of the chunk in the order of CompareLines, equal lines sharing one rank, so
// comparing ranks gives exactly what CompareLines gives for the two lines, and the sort runs
// its exact steps on small numbers.
constexpr int kLineBits = 14;
static_assert(kChunkLines < (1 << kLineBits), "a line number fits below the rank");

// A line while the lines are ranked: the first sixteen bytes of its compared form, which
// decide most comparisons without a look at the line itself.
struct RankedLine {
    std::uint64_t high;
    std::uint64_t low;
    int line;
};

struct Chunk {
    int count = 0;  // N, the lines 1..N
    // The lines in the order they were read, each in its compared form (length 0: an empty
    // slot), and where its text stands: the text is cleaned there, in the file read.
    CompareKey lines[kChunkLines + 1];
    char* texts[kChunkLines + 1];
    // The run file's bytes: the lines of the non-empty slots in their order, each with the
    // output's line end, and where each line starts there.
    char run_bytes[kChunkLines * (kLineLength + 2)];
    std::size_t run_size = 0;
    std::vector<std::uint32_t> run_starts;
    std::vector<std::uint8_t> run_lengths;
    int written = 0;
    // The slot table that the sort rearranges, 1..N.
    std::uint32_t slots[kChunkLines + 1];
    // The inversion count before each pass, for the status lines; the pass count is its size.
    std::vector<int> pass_inversions;
    // Work space of the sort.
    RankedLine rank_order[kChunkLines];
    int group_first[kChunkLines + 1];
    int group_last[kChunkLines + 1];
    int equal_neighbours[kChunkLines + 1];
};

// Empties the chunk.
void ClearChunk(Chunk& chunk);

// Takes the text of length bytes at text (at most 255) as line N + 1.
void KeepLine(Chunk& chunk, char* text, std::size_t length);

// Cleans every line (NUL, TAB and FFh become blanks, blanks at the end go, and a line with no
// byte above 20h becomes an empty slot; leading blanks remain), sorts slots 1..N by passes of
// QuickSortRange until no slot sorts before the one in front of it, empties every slot equal
// to the one before it, and puts the run and its file's bytes together, each line with
// line_end behind it.
void SortChunk(Chunk& chunk, std::string_view line_end);
