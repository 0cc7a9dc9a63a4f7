// The merge in bounded memory: the run files read back from the work directory in pieces,
// one line of each at hand, and merged by the merge loop (merge_steps.h) into the output
// file, which it writes as it goes. Output and console lines are those of the merge of runs
// held in memory.
#pragma once

#include "sorter/run_state.h"
#include "sorter/run_stop.h"

// Merges runs 1..RunCount from their files into OutputName, each run read in pieces of the
// size the plan gives for their number, then erases their files. The new output is made
// durable before it takes the name when keep_durable is set. Stops the run, the runs left in
// place, when there is no run at all, a run cannot be read, or the output cannot be made or
// written.
RunStop MergeRunFiles(SorterRun& run, bool keep_durable);
