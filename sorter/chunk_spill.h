// The chunk sorter in bounded memory: an input read in pieces, its chunks gathered a few at a
// time, sorted on the sorter's threads and written as run files, with the console lines of
// the input held whole (chunk_sort.h).
#pragma once

#include <cstdint>

#include "platform/text/text.h"

// As SortInputFile, reading the input in pieces of piece_bytes and sorting at most
// chunks_at_once chunks at a time; keeps no run in memory.
void SortInputFileInPieces(const Text& name, std::uint64_t piece_bytes, int chunks_at_once);
