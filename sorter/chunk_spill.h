// The chunk sorter in bounded memory: an input read in pieces, its chunks gathered a few at a
// time, sorted on the sorter's threads and written as run files, with the console lines of
// the input held whole (chunk_sort.h).
#pragma once

#include "platform/text/text.h"
#include "sorter/run_state.h"
#include "sorter/run_stop.h"

// As SortInputFile, reading the input in pieces of the plan's size and sorting at most the
// plan's chunks at a time; keeps no run in memory.
RunStop SortInputFileInPieces(SorterRun& run, const Text& name);
