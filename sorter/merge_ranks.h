// The global rank of every run line: lines that compare equal share a rank, and ranks are in
// the order of CompareLines, so the merge can compare small numbers instead of texts. Worked
// out on all threads: sampled lines cut the order into ranges, each range is ranked on its
// own, and the ranges' counts are added up in order.
#pragma once

#include <vector>

#include "platform/process/worker_pool.h"
#include "sorter/merge_steps.h"
#include "sorter/run_lines.h"

// For every run and every line of it, in the run's order: the line's rank, 0 for the empty
// line and from 1 on for the others.
Ranks RankRunLines(WorkerPool& workers, const std::vector<RunLines>& runs);
