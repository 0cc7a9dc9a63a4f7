// The merge loop over the ranks of the runs' lines (a rank compares as the lines do; rank 0
// is the empty line), step after step on one thread. Each step goes over the runs in order,
// where a run whose line equals the winner's reads past it and a run whose line sorts before
// the winner's becomes the winner; the winner's line is then written unless it equals the line
// written last, and the winner reads on past empty lines and that line. This is the merge that
// the ranges run at once (merge_ranges.h) must give, line for line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/process/worker_pool.h"

// For every run and every line of it, in the run's order: the line's rank.
using Ranks = std::vector<std::vector<std::uint32_t>>;

// Which line of which run goes to the output.
struct WrittenLine {
    std::uint32_t run;
    std::uint32_t index;
    bool operator==(const WrittenLine&) const = default;
};

// One run during the merge: the position of its current line and whether that line is still
// there (the winner's line is taken when it has been written).
struct RunPlace {
    std::size_t position = 0;
    bool holds = false;
    bool operator==(const RunPlace&) const = default;
};

// The loop's whole state at the start of a step.
struct MergeState {
    std::vector<RunPlace> places;
    std::size_t winner = 0;
    std::uint32_t last_written = 0;
    bool done = false;
    bool operator==(const MergeState&) const = default;
};

// The ranks whose lines are in two runs or more, one bit each, where every run is strictly
// in order: only such lines can be passed over.
struct SeveralRuns {
    std::vector<std::uint64_t> bits;
    bool Has(std::uint32_t rank) const { return (bits[rank / 64] >> (rank % 64) & 1) != 0; }
};

// The state at the start of the first step at which every run's line ranks at least a
// bound, and how many lines were written before it.
struct Checkpoint {
    std::uint32_t bound;
    MergeState state;
    std::size_t written = 0;
};

// Every run's lines strictly in order and none of them empty: each run line is then passed
// over at most once in a step, and the step's outcome follows from the lines at its start.
bool StrictlyInOrder(WorkerPool& workers, const Ranks& ranks);
// The highest rank of all runs; 0 for none.
std::uint32_t HighestRank(const Ranks& ranks);
// Where every run is strictly in order: the ranks held by several runs.
SeveralRuns RanksInSeveralRuns(WorkerPool& workers, const Ranks& ranks, std::uint32_t highest);

// The state before the first step.
MergeState StartState(const Ranks& ranks);

// Runs the loop's steps from state on, appending what they write, until the start of a step
// at which every run's line ranks at least until (with until kNoLine: to the loop's end).
// several is given where every run is strictly in order, nullptr otherwise. Each checkpoint
// passed on the way gets the state and the count of lines written there.
void RunSteps(const Ranks& ranks, const SeveralRuns* several, std::uint32_t until, MergeState& state,
              std::vector<WrittenLine>& written, std::vector<Checkpoint>* checkpoints = nullptr);

// The whole merge, step after step from the start.
std::vector<WrittenLine> MergeStepByStep(WorkerPool& workers, const Ranks& ranks);
