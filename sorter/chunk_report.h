// What the chunk sorter does with each sorted chunk, whether the input is held whole or read
// in pieces: the run file written, and the chunk's turn on the console in the order of the
// chunks.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/text/text.h"
#include "sorter/chunk_order.h"
#include "sorter/run_state.h"
#include "sorter/run_stop.h"

// What the sort of one chunk leaves for its turn on the console, in the order of the chunks.
struct ChunkResult {
    std::vector<int> pass_inversions;
    int written = 0;
    int create_error = 0;
    int write_error = 0;  // the write or the closing of the run file
};

// A chunk record for one sort, taken from the shelf (or made) and put back when the sort is
// done; the shelf's records go with ReleaseChunks.
struct ChunkOnLoan {
    ChunkShelf& shelf;
    std::size_t record = 0;
    Chunk* chunk = nullptr;
    explicit ChunkOnLoan(ChunkShelf& from);
    ~ChunkOnLoan();
    ChunkOnLoan(const ChunkOnLoan&) = delete;
    ChunkOnLoan& operator=(const ChunkOnLoan&) = delete;
};
void ReleaseChunks(ChunkShelf& shelf);

// Writes the sorted chunk's run bytes as run file run_number, a new file in the work
// directory; the errors go to result.
void WriteRunFile(const WorkDirectory& work_directory, const Chunk& chunk, int run_number, ChunkResult& result);

// One chunk of count lines: its lines on the console, RunCount, TotalInput and TotalSorted
// raised; a run file that could not be made or written stops the run there.
RunStop ShowChunk(SorterRun& run, int count, const ChunkResult& result);

// A tagline holds 255 characters: the lines that held more are told, once for the file.
void ShowCutLines(std::int64_t count, const Text& name);

