#include "sorter/merge_steps.h"

#include <algorithm>

#include "sorter/merge_run_tree.h"

namespace {

// The loop at work: its state, and what it keeps of the runs' current lines. The tree shows
// each run's line; where every run is in order, only ranks that two runs or more show at once
// can be passed over, so those are counted and kept in order, and only they.
struct StepLoop {
    const Ranks& ranks;
    const SeveralRuns* several;  // nullptr: not every run is strictly in order
    MergeState& state;
    std::vector<std::uint32_t> shown;
    RankCounts holders;
    std::vector<std::uint32_t> shared;  // in order
    RunTree tree;
    std::vector<std::size_t> passed_over;
};

std::uint32_t Current(const StepLoop& loop, std::size_t run) {
    const RunPlace& place = loop.state.places[run];
    return place.holds ? loop.ranks[run][place.position] : 0;
}

bool CanRead(const StepLoop& loop, std::size_t run) {
    return loop.state.places[run].position + 1 < loop.ranks[run].size();
}

void ReadNext(StepLoop& loop, std::size_t run) {
    ++loop.state.places[run].position;
    loop.state.places[run].holds = true;
}

bool Counted(const StepLoop& loop, std::uint32_t rank) {
    return rank != kNoLine && loop.several != nullptr && loop.several->Has(rank);
}

void Share(StepLoop& loop, std::uint32_t rank) {
    loop.shared.insert(std::lower_bound(loop.shared.begin(), loop.shared.end(), rank), rank);
}

void Unshare(StepLoop& loop, std::uint32_t rank) {
    loop.shared.erase(std::lower_bound(loop.shared.begin(), loop.shared.end(), rank));
}

// The tree and the counts take the run's current line.
void Show(StepLoop& loop, std::size_t run) {
    const std::uint32_t rank = Current(loop, run) == 0 ? kNoLine : Current(loop, run);
    const std::uint32_t before = loop.shown[run];
    if (rank == before) return;
    if (Counted(loop, before) && loop.holders.Remove(before) == 1) Unshare(loop, before);
    if (Counted(loop, rank) && loop.holders.Add(rank) == 2) Share(loop, rank);
    loop.shown[run] = rank;
    loop.tree.Set(run, rank);
}

void StartLoop(StepLoop& loop) {
    const std::size_t count = loop.ranks.size();
    loop.shown.assign(count, kNoLine);
    loop.holders.Init(count);
    for (std::size_t run = 0; run < count; ++run) {
        const std::uint32_t rank = Current(loop, run);
        if (rank == 0) continue;
        loop.shown[run] = rank;
        if (Counted(loop, rank) && loop.holders.Add(rank) == 2) Share(loop, rank);
    }
    loop.tree.Build(loop.shown);
}

// The step's pass over the runs where every run is strictly in order. The winner becomes the
// first run of the smallest line. A run is passed over where its line equals the smallest
// line of the runs before it (the first winner's line included) and it is not the first to
// hold it: so only lines that two runs hold can be passed over, and only up to the first run
// of a smaller one. Returns the winner's line.
std::uint32_t PassRunsInOrder(StepLoop& loop, std::uint32_t best) {
    std::size_t& winner = loop.state.winner;
    const std::size_t first_winner = winner;
    const std::uint32_t least = loop.tree.Least();
    if (least < best) winner = loop.tree.FirstOfLeast();
    loop.passed_over.clear();
    for (auto rank = std::lower_bound(loop.shared.begin(), loop.shared.end(), least);
         rank != loop.shared.end() && *rank <= best; ++rank) {
        bool first = *rank != best;
        for (long run = loop.tree.FirstAtMost(0, *rank); run >= 0 && loop.shown[static_cast<std::size_t>(run)] == *rank;
             run = loop.tree.FirstAtMost(static_cast<std::size_t>(run) + 1, *rank)) {
            const auto other = static_cast<std::size_t>(run);
            if (other == first_winner) continue;
            if (!first && CanRead(loop, other)) loop.passed_over.push_back(other);
            first = false;
        }
    }
    for (std::size_t other : loop.passed_over) {
        ReadNext(loop, other);
        Show(loop, other);
    }
    return Current(loop, winner);
}

// The step's pass over the runs in any order: every run that holds a line, in turn; copies
// of the winner's line are passed over, and a run whose line sorts before the winner's
// becomes the winner. Only runs whose line ranks at most the winner's can do either. Returns
// the winner's line.
std::uint32_t PassRuns(StepLoop& loop, std::uint32_t best) {
    std::size_t& winner = loop.state.winner;
    const std::size_t first_winner = winner;
    for (long run = loop.tree.FirstAtMost(0, best); run >= 0;
         run = loop.tree.FirstAtMost(static_cast<std::size_t>(run) + 1, best)) {
        const auto other = static_cast<std::size_t>(run);
        if (other == first_winner && winner == first_winner) continue;
        if (Current(loop, other) == best) {
            while (Current(loop, other) == best && CanRead(loop, other)) ReadNext(loop, other);
            Show(loop, other);
        }
        if (Current(loop, other) < best) {
            winner = other;
            best = Current(loop, other);
            if (best == 0) break;  // nothing sorts before the empty line
        }
    }
    return best;
}

// The end of a step: the winner's line written unless it is the last one written, the winner
// read on past empty lines and that line, and, where it holds none, the first run that holds
// a line the next winner.
void TakeWinnersLine(StepLoop& loop, std::uint32_t best, std::vector<WrittenLine>& written) {
    MergeState& state = loop.state;
    std::size_t& winner = state.winner;
    if (best != 0) {
        if (best != state.last_written) {
            written.push_back({static_cast<std::uint32_t>(winner), static_cast<std::uint32_t>(state.places[winner].position)});
        }
        state.last_written = best;
        state.places[winner].holds = false;
    }
    while (CanRead(loop, winner) && (Current(loop, winner) == 0 || Current(loop, winner) == state.last_written)) {
        ReadNext(loop, winner);
    }
    Show(loop, winner);
    if (Current(loop, winner) == 0) {
        const long next = loop.tree.FirstAtMost(0, kNoLine - 1);
        if (next < 0) {
            state.done = true;
        } else {
            winner = static_cast<std::size_t>(next);
        }
    }
}

}  // namespace

bool StrictlyInOrder(WorkerPool& workers, const Ranks& ranks) {
    std::vector<char> in_order(ranks.size(), 1);
    ParallelFor(workers, ranks.size(), [&](std::size_t run) {
        const std::vector<std::uint32_t>& lines = ranks[run];
        for (std::size_t index = 0; index < lines.size(); ++index) {
            if (lines[index] == 0 || (index > 0 && lines[index] <= lines[index - 1])) {
                in_order[run] = 0;
                return;
            }
        }
    });
    return std::all_of(in_order.begin(), in_order.end(), [](char run) { return run != 0; });
}

std::uint32_t HighestRank(const Ranks& ranks) {
    std::uint32_t highest = 0;
    for (const std::vector<std::uint32_t>& run : ranks)
        if (!run.empty()) highest = std::max(highest, run.back());
    return highest;
}

SeveralRuns RanksInSeveralRuns(WorkerPool& workers, const Ranks& ranks, std::uint32_t highest) {
    SeveralRuns several;
    const std::size_t words = highest / 64 + 1;
    several.bits.assign(words, 0);
    // Blocks of whole words, so that each block's bits are its own.
    const std::size_t blocks = std::min<std::size_t>(words, static_cast<std::size_t>(WorkerCount(workers)) * 4);
    ParallelFor(workers, blocks, [&](std::size_t block) {
        const auto low = static_cast<std::uint32_t>(words * block / blocks * 64);
        const auto high = static_cast<std::uint32_t>(words * (block + 1) / blocks * 64);
        std::vector<std::uint8_t> held(high - low, 0);
        for (const std::vector<std::uint32_t>& run : ranks) {
            for (auto rank = std::lower_bound(run.begin(), run.end(), low); rank != run.end() && *rank < high; ++rank) {
                if (held[*rank - low] < 2) ++held[*rank - low];
            }
        }
        for (std::uint32_t offset = 0; offset < high - low; ++offset) {
            if (held[offset] == 2) several.bits[(low + offset) / 64] |= std::uint64_t{1} << ((low + offset) % 64);
        }
    });
    return several;
}

MergeState StartState(const Ranks& ranks) {
    MergeState state;
    state.places.resize(ranks.size());
    for (std::size_t run = 0; run < ranks.size(); ++run) state.places[run].holds = !ranks[run].empty();
    return state;
}

void RunSteps(const Ranks& ranks, const SeveralRuns* several, std::uint32_t until, MergeState& state,
              std::vector<WrittenLine>& written, std::vector<Checkpoint>* checkpoints) {
    StepLoop loop{ranks, several, state, {}, {}, {}, {}, {}};
    StartLoop(loop);
    std::size_t next_checkpoint = 0;
    while (!state.done && (until == kNoLine || loop.tree.Least() < until)) {
        while (checkpoints != nullptr && next_checkpoint < checkpoints->size() &&
               (*checkpoints)[next_checkpoint].bound <= loop.tree.Least()) {
            (*checkpoints)[next_checkpoint].state = state;
            (*checkpoints)[next_checkpoint].written = written.size();
            ++next_checkpoint;
        }
        std::uint32_t best = Current(loop, state.winner);
        if (best != 0) best = several != nullptr ? PassRunsInOrder(loop, best) : PassRuns(loop, best);
        TakeWinnersLine(loop, best, written);
    }
}

std::vector<WrittenLine> MergeStepByStep(WorkerPool& workers, const Ranks& ranks) {
    const SeveralRuns several =
        StrictlyInOrder(workers, ranks) ? RanksInSeveralRuns(workers, ranks, HighestRank(ranks)) : SeveralRuns{};
    MergeState state = StartState(ranks);
    std::vector<WrittenLine> written;
    RunSteps(ranks, several.bits.empty() ? nullptr : &several, kNoLine, state, written);
    return written;
}
