// The chunk sorter: one input file cut into chunks of at most 10000 lines, each cleaned,
// sorted, cleared of duplicates and written as one run file, all chunks at once on the
// sorter's threads; what they show comes out chunk after chunk.
#pragma once

#include "platform/text/text.h"
#include "sorter/run_state.h"
#include "sorter/run_stop.h"

// Sorts the input file name into new run files, raising RunCount, TotalInput and
// TotalSorted, and keeps each run's lines in the run's memory. Stops the run when a run file
// cannot be created or written, or when the input cannot be read.
RunStop SortInputFile(SorterRun& run, const Text& name);
