// The merge of all runs into the output file, held in memory. The run files are still
// written as the chunks are sorted, because they are what a stopped run leaves in the work
// directory and what the merge in bounded memory reads; this merge takes the same lines from
// memory instead of reading them back. It runs the merge loop (merge_steps.h) on the ranks of
// the runs' lines.
#pragma once

#include "sorter/run_state.h"
#include "sorter/run_stop.h"

// Merges runs 1..RunCount into OutputName, then erases their files. The new output is made
// durable before it takes the name when keep_durable is set (an old output's lines live on
// only in it). Stops the run, the runs left in place, when there is no run at all, or the
// output cannot be created or written.
RunStop MergeRuns(SorterRun& run, bool keep_durable);
