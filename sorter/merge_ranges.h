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

// Lines the merge writes, one after another: those of lines from first on.
struct WrittenPart {
    std::vector<WrittenLine> lines;
    std::size_t first = 0;
};

// The lines the merge writes, in order: the first part's lines, then the next part's, and so on.
using WrittenParts = std::vector<WrittenPart>;

// How the merge hands on its lines as it goes, where it runs in ranges: then every run is
// strictly in order, and the merge writes the line of every rank once, in the order of the
// ranks. prepare is called once before any lines; write gets lines that stand for the ranks
// first_rank, first_rank + 1, and so on, from several threads at once, each with ranks of
// its own. Lines handed on again for the same ranks take the place of the earlier ones.
struct RankWriter {
    std::function<void()> prepare;
    std::function<void(std::uint32_t first_rank, const WrittenLine* lines, std::size_t count)> write;
};

// The merge's lines, and whether they have all been handed to the rank writer.
struct Replay {
    WrittenParts parts;
    bool handed_on = false;
};

Replay ReplayMerge(WorkerPool& workers, const Ranks& ranks, const RankWriter& writer);
