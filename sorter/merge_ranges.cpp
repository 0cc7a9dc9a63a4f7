// Map: where the ranges begin and the state predicted there; the ranges run at once; the
// ranges joined in order, each run again from the true state where its start was wrong.
#include "sorter/merge_ranges.h"

#include <algorithm>

#include "sorter/merge_run_tree.h"

namespace {

// With few threads the ranges that must run again cost more than the others save.
constexpr int kFewestThreads = 4;
constexpr std::size_t kRangesPerThread = 4;
constexpr std::size_t kCheckpointsPerRange = 16;
// A wrong start mostly differs only in a few lines just past the range's beginning: the first
// checkpoints stand at a 512th, a 256th, ... of the range, before the even ones.
constexpr std::size_t kFirstCheckpointShare = 512;
// Ranks looked at from a wanted bound on for one held by a single run.
constexpr std::uint32_t kStartWindow = 64;

// The state the loop reaches at the start of the first step at which every run's line ranks
// at least bound, when last_writer wrote the line of rank bound - 1: every line below bound
// is then gone, and a run whose lines all rank below bound has its last one taken. Only a
// line of bound or more that was passed over while the lines below it were merged, or a
// wrong last_writer where that line is in several runs, makes the loop's true state differ.
MergeState PredictedState(const Ranks& ranks, std::uint32_t bound, std::size_t last_writer) {
    MergeState state;
    state.places.resize(ranks.size());
    for (std::size_t run = 0; run < ranks.size(); ++run) {
        const std::vector<std::uint32_t>& lines = ranks[run];
        const auto at = static_cast<std::size_t>(std::lower_bound(lines.begin(), lines.end(), bound) - lines.begin());
        state.places[run] = at < lines.size() ? RunPlace{at, true} : RunPlace{lines.empty() ? 0 : lines.size() - 1, false};
    }
    state.last_written = bound - 1;
    state.winner = last_writer;
    if (!state.places[last_writer].holds) {
        state.done = true;
        for (std::size_t run = 0; run < ranks.size(); ++run) {
            if (state.places[run].holds) {
                state.winner = run;
                state.done = false;
                break;
            }
        }
    }
    return state;
}

// Where a range may begin, and the run that wrote the line before it: sure where that line is
// in one run only, else the first run that holds it (mostly right).
struct RangeStart {
    std::uint32_t bound = kNoLine;  // kNoLine: none
    std::uint32_t last_writer = 0;
};

// The first bound from wanted on, within kStartWindow of it and at most highest, whose line
// before it is in one run only; without one, wanted itself.
RangeStart StartNear(const Ranks& ranks, std::uint32_t wanted, std::uint32_t highest) {
    const std::uint32_t first = wanted - 1;  // the line before the bound
    std::uint8_t held[kStartWindow] = {};
    std::uint32_t holder[kStartWindow] = {};
    for (std::size_t run = 0; run < ranks.size(); ++run) {
        for (auto rank = std::lower_bound(ranks[run].begin(), ranks[run].end(), first);
             rank != ranks[run].end() && *rank - first < kStartWindow; ++rank) {
            if (held[*rank - first] == 0) holder[*rank - first] = static_cast<std::uint32_t>(run);
            if (held[*rank - first] < 2) ++held[*rank - first];
        }
    }
    for (std::uint32_t offset = 0; offset < kStartWindow && first + offset < highest; ++offset) {
        if (held[offset] == 1) return {first + offset + 1, holder[offset]};
    }
    if (first < highest) return {wanted, holder[0]};
    return {};
}

// The ranges: each one's first rank (the last ends with kNoLine behind it) and the run
// predicted to have written the line before it.
struct Ranges {
    std::vector<std::uint32_t> bounds{1};
    std::vector<std::uint32_t> last_writers{0};
    std::size_t count() const { return last_writers.size(); }
};

// Range bounds spread over the ranks, each moved up to a rank whose line before it is in one
// run only where there is one near.
Ranges CutRanges(WorkerPool& workers, const Ranks& ranks, std::uint32_t highest, std::size_t wanted) {
    std::vector<RangeStart> cuts(wanted);
    ParallelFor(workers, wanted - 1, [&](std::size_t cut) {
        cuts[cut + 1] = StartNear(ranks, static_cast<std::uint32_t>(static_cast<std::uint64_t>(highest) * (cut + 1) / wanted), highest);
    });
    Ranges ranges;
    for (std::size_t cut = 1; cut < wanted; ++cut) {
        if (cuts[cut].bound == kNoLine || cuts[cut].bound <= ranges.bounds.back()) continue;
        ranges.bounds.push_back(cuts[cut].bound);
        ranges.last_writers.push_back(cuts[cut].last_writer);
    }
    ranges.bounds.push_back(kNoLine);
    return ranges;
}

// What each range's run from its predicted start gave: its lines are handed on at once, and
// only their number is kept.
struct RangeRuns {
    std::vector<MergeState> starts;
    std::vector<MergeState> ends;
    std::vector<std::size_t> line_counts;
    std::vector<std::vector<Checkpoint>> checkpoints;
};

// A range's checkpoints from..to: a few close to its start, then evenly spread.
std::vector<Checkpoint> CheckpointsOf(std::uint32_t from, std::uint32_t to) {
    std::vector<Checkpoint> marks;
    auto mark = [&](std::uint64_t share, std::uint64_t of) {
        const auto bound = static_cast<std::uint32_t>(from + (to - from) * share / of);
        if (bound > from && (marks.empty() || bound > marks.back().bound)) marks.push_back({bound, MergeState{}, 0});
    };
    for (std::uint64_t of = kFirstCheckpointShare; of > kCheckpointsPerRange; of /= 2) mark(1, of);
    for (std::size_t cut = 1; cut < kCheckpointsPerRange; ++cut) mark(cut, kCheckpointsPerRange);
    return marks;
}

// Every range from its predicted start at once. Its lines stand for its ranks one each,
// whether its start was right or not; a wrong start only chose other variants, which are
// handed on again when the ranges are joined.
RangeRuns RunRangesAtOnce(WorkerPool& workers, const Ranks& ranks, const SeveralRuns& several, const Ranges& ranges,
                          std::uint32_t highest, const RankWriter& writer) {
    const std::size_t count = ranges.count();
    RangeRuns runs{std::vector<MergeState>(count), std::vector<MergeState>(count), std::vector<std::size_t>(count, 0),
                   std::vector<std::vector<Checkpoint>>(count)};
    ParallelFor(workers, count, [&](std::size_t range) {
        // The range runs on state, lines and checkpoints of its own, which no other thread's
        // writes share a cache line with, and hands them over when it ends.
        MergeState state = range == 0 ? StartState(ranks) : PredictedState(ranks, ranges.bounds[range], ranges.last_writers[range]);
        runs.starts[range] = state;
        const std::uint32_t from = ranges.bounds[range];
        const std::uint32_t to = range + 1 == count ? highest + 1 : ranges.bounds[range + 1];
        std::vector<WrittenLine> part;
        part.reserve(to - from);  // every rank of the range is written once
        std::vector<Checkpoint> marks = CheckpointsOf(from, to);
        RunSteps(ranks, &several, ranges.bounds[range + 1], state, part, &marks);
        writer.write(from, part.data(), part.size());
        runs.ends[range] = std::move(state);
        runs.line_counts[range] = part.size();
        runs.checkpoints[range] = std::move(marks);
    });
    return runs;
}

// In order: a range whose predicted start is not where the range before it ended is run
// again from there, up to the first of its checkpoints at which both runs agree; from there
// on the first run holds, and its lines before that checkpoint are left out.
Replay JoinRanges(const Ranks& ranks, const SeveralRuns& several, const Ranges& ranges, RangeRuns& runs,
                  const RankWriter& writer) {
    Replay replay;
    replay.handed_on = true;
    replay.line_count = runs.line_counts[0];
    for (std::size_t range = 1; range < ranges.count(); ++range) {
        if (runs.starts[range] == runs.ends[range - 1]) {
            replay.line_count += runs.line_counts[range];
            continue;
        }
        MergeState state = runs.ends[range - 1];
        std::vector<WrittenLine> again;
        std::size_t joined_at = 0;
        bool joined = false;
        for (const Checkpoint& checkpoint : runs.checkpoints[range]) {
            RunSteps(ranks, &several, checkpoint.bound, state, again);
            // A checkpoint that the first run never reached holds no state to agree with.
            if (checkpoint.state.places.empty() || !(state == checkpoint.state)) continue;
            joined_at = checkpoint.written;
            joined = true;
            break;
        }
        if (!joined) {
            RunSteps(ranks, &several, ranges.bounds[range + 1], state, again);
            runs.ends[range] = state;
        }
        writer.write(ranges.bounds[range], again.data(), again.size());
        replay.line_count += again.size();
        if (joined) replay.line_count += runs.line_counts[range] - joined_at;
    }
    return replay;
}

}  // namespace

Replay ReplayMerge(WorkerPool& workers, const Ranks& ranks, const RankWriter& writer) {
    const bool strictly_in_order = StrictlyInOrder(workers, ranks);
    const std::uint32_t highest = HighestRank(ranks);
    const std::size_t wanted = static_cast<std::size_t>(WorkerCount(workers)) * kRangesPerThread;
    const SeveralRuns several = strictly_in_order ? RanksInSeveralRuns(workers, ranks, highest) : SeveralRuns{};
    if (!strictly_in_order || WorkerCount(workers) < kFewestThreads || highest < wanted * 64) {
        MergeState state = StartState(ranks);
        Replay replay;
        RunSteps(ranks, strictly_in_order ? &several : nullptr, kNoLine, state, replay.lines);
        replay.line_count = replay.lines.size();
        return replay;
    }
    const Ranges ranges = CutRanges(workers, ranks, highest, wanted);
    writer.prepare();
    RangeRuns runs = RunRangesAtOnce(workers, ranks, several, ranges, highest, writer);
    return JoinRanges(ranks, several, ranges, runs, writer);
}
