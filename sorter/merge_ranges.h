// The merge loop (merge_steps.h) on many threads at once. Where every run is strictly in
// order, the ranks are cut into ranges that run at once, each from the state the loop is
// predicted to reach at its start; a range counts only when that state is the one the range
// before it really ended in, and is run again from there otherwise. The lines are those of
// the loop run step by step, in the same order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/process/worker_pool.h"
#include "sorter/merge_steps.h"

// How the merge hands on its lines as it goes, where it runs in ranges: then every run is
// strictly in order, and the merge writes the line of every rank once, in the order of the
// ranks. prepare is called once before any lines; write gets lines that stand for the ranks
// first_rank, first_rank + 1, and so on, from several threads at once, each with ranks of
// its own. Lines handed on again for the same ranks take the place of the earlier ones.
struct RankWriter {
    std::function<void()> prepare;
    std::function<void(std::uint32_t first_rank, const WrittenLine* lines, std::size_t count)> write;
};

// How many lines the merge writes, and the lines themselves unless they were all handed to
// the rank writer, which keeps none.
struct Replay {
    std::vector<WrittenLine> lines;
    bool handed_on = false;
    std::size_t line_count = 0;
};

Replay ReplayMerge(WorkerPool& workers, const Ranks& ranks, const RankWriter& writer);
