#include "sorter/merge_replay.h"

#include <algorithm>
#include <limits>

#include "sorter/parallel.h"

namespace {

using Ranks = std::vector<std::vector<std::uint32_t>>;

constexpr std::uint32_t kNoLine = std::numeric_limits<std::uint32_t>::max();
constexpr int kFewestThreads = 4;
constexpr std::size_t kRangesPerThread = 4;
constexpr std::size_t kCheckpointsPerRange = 16;
// A wrong start mostly differs only in a few lines just past the range's beginning: the first
// checkpoints stand at a 512th, a 256th, ... of the range, before the even ones.
constexpr std::size_t kFirstCheckpointShare = 512;

// The runs' current lines, each as its rank (kNoLine for a run without one: none left, taken,
// or the empty line), in a tree whose every node holds the smallest rank of its subtrees
// together with the first run that shows it: the smallest line and its first run are read
// at the root, and the first run from a given one on whose line ranks at most a bound is
// found on one way down.
struct RunTree {
    std::size_t leaves = 1;
    std::vector<std::uint64_t> nodes;  // rank in the high half, run in the low half

    static std::uint64_t Node(std::uint32_t rank, std::size_t run) {
        return static_cast<std::uint64_t>(rank) << 32 | static_cast<std::uint32_t>(run);
    }
    // Nodes below this hold ranks at most bound.
    static std::uint64_t Above(std::uint32_t bound) { return (static_cast<std::uint64_t>(bound) + 1) << 32; }

    void Build(const std::vector<std::uint32_t>& ranks) {
        leaves = 1;
        while (leaves < ranks.size()) leaves *= 2;
        nodes.assign(2 * leaves, Node(kNoLine, 0));
        for (std::size_t run = 0; run < ranks.size(); ++run) nodes[leaves + run] = Node(ranks[run], run);
        for (std::size_t node = leaves - 1; node >= 1; --node) nodes[node] = std::min(nodes[2 * node], nodes[2 * node + 1]);
    }

    void Set(std::size_t run, std::uint32_t rank) {
        std::size_t node = leaves + run;
        nodes[node] = Node(rank, run);
        for (node /= 2; node >= 1; node /= 2) {
            const std::uint64_t least = std::min(nodes[2 * node], nodes[2 * node + 1]);
            if (nodes[node] == least) return;
            nodes[node] = least;
        }
    }

    std::uint32_t Least() const { return static_cast<std::uint32_t>(nodes[1] >> 32); }
    std::size_t FirstOfLeast() const { return static_cast<std::uint32_t>(nodes[1]); }

    // The first run from `from` on whose rank is at most bound; -1 when there is none.
    long FirstAtMost(std::size_t from, std::uint32_t bound) const {
        if (from >= leaves) return -1;
        const std::uint64_t above = Above(bound);
        std::size_t node = leaves + from;
        if (from == 0) {
            if (nodes[1] >= above) return -1;
            node = 1;
        } else if (nodes[node] >= above) {
            // Up to the first subtree to the right whose smallest rank is within the bound.
            for (;;) {
                while (node > 1 && (node & 1) != 0) node /= 2;
                if (node == 1) return -1;
                ++node;
                if (nodes[node] < above) break;
            }
        }
        while (node < leaves) {
            node *= 2;
            if (nodes[node] >= above) ++node;
        }
        return static_cast<long>(node - leaves);
    }
};

// How many runs show each rank, for the few ranks shown at a time: open addressing.
struct RankCounts {
    std::vector<std::uint32_t> keys;
    std::vector<std::uint32_t> counts;
    std::size_t mask = 0;

    void Init(std::size_t runs) {
        std::size_t size = 16;
        while (size < runs * 4) size *= 2;
        keys.assign(size, kNoLine);
        counts.assign(size, 0);
        mask = size - 1;
    }
    std::size_t Home(std::uint32_t rank) const { return (rank * 2654435761u) & mask; }
    std::size_t Slot(std::uint32_t rank) const {
        std::size_t slot = Home(rank);
        while (keys[slot] != kNoLine && keys[slot] != rank) slot = (slot + 1) & mask;
        return slot;
    }
    std::uint32_t Add(std::uint32_t rank) {
        const std::size_t slot = Slot(rank);
        keys[slot] = rank;
        return ++counts[slot];
    }
    std::uint32_t Remove(std::uint32_t rank) {
        std::size_t slot = Slot(rank);
        const std::uint32_t left = --counts[slot];
        if (left > 0) return left;
        // The entries after it that would no longer be found move into the gap.
        for (std::size_t next = (slot + 1) & mask; keys[next] != kNoLine; next = (next + 1) & mask) {
            const std::size_t home = Home(keys[next]);
            const bool stays = slot <= next ? (home > slot && home <= next) : (home > slot || home <= next);
            if (stays) continue;
            keys[slot] = keys[next];
            counts[slot] = counts[next];
            slot = next;
        }
        keys[slot] = kNoLine;
        counts[slot] = 0;
        return 0;
    }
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

// Every run's lines strictly in order and none of them empty: each run line is then passed
// over at most once in a step, and the step's outcome follows from the lines at its start.
bool StrictlyInOrder(const Ranks& ranks) {
    std::vector<char> in_order(ranks.size(), 1);
    ParallelFor(ranks.size(), [&](std::size_t run) {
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

// The ranks whose lines are in two runs or more, one bit each, where every run is strictly
// in order: only such lines can be passed over.
struct SeveralRuns {
    std::vector<std::uint64_t> bits;
    bool Has(std::uint32_t rank) const { return (bits[rank / 64] >> (rank % 64) & 1) != 0; }
};

SeveralRuns RanksInSeveralRuns(const Ranks& ranks, std::uint32_t highest) {
    SeveralRuns several;
    const std::size_t words = highest / 64 + 1;
    several.bits.assign(words, 0);
    // Blocks of whole words, so that each block's bits are its own.
    const std::size_t blocks = std::min<std::size_t>(words, static_cast<std::size_t>(SorterThreadCount()) * 4);
    ParallelFor(blocks, [&](std::size_t block) {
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

// The state at the start of the first step at which every run's line ranks at least a
// bound, and how many lines were written before it.
struct Checkpoint {
    std::uint32_t bound;
    MergeState state;
    std::size_t written = 0;
};

// Runs the loop's steps from state on, appending what they write, until the start of a step
// at which every run's line ranks at least until (with until kNoLine: to the loop's end).
// Each checkpoint passed on the way gets the state and the count of lines written there.
void RunSteps(const Ranks& ranks, const SeveralRuns* several, std::uint32_t until, MergeState& state,
              std::vector<WrittenLine>& written, std::vector<Checkpoint>* checkpoints = nullptr) {
    const bool strictly_in_order = several != nullptr;
    const std::size_t count = ranks.size();
    std::vector<RunPlace>& places = state.places;
    auto current = [&](std::size_t run) -> std::uint32_t {
        return places[run].holds ? ranks[run][places[run].position] : 0;
    };
    auto can_read = [&](std::size_t run) { return places[run].position + 1 < ranks[run].size(); };
    auto read_next = [&](std::size_t run) {
        ++places[run].position;
        places[run].holds = true;
    };
    // What the tree shows of each run, how many runs show each rank, and the ranks that two
    // runs or more show at once: only such lines are passed over. Only ranks in several runs
    // are counted, and only where every run is in order.
    std::vector<std::uint32_t> shown(count, kNoLine);
    RankCounts holders;
    holders.Init(count);
    std::vector<std::uint32_t> shared;  // in order
    auto counted = [&](std::uint32_t rank) { return rank != kNoLine && several != nullptr && several->Has(rank); };
    auto share = [&](std::uint32_t rank) { shared.insert(std::lower_bound(shared.begin(), shared.end(), rank), rank); };
    auto unshare = [&](std::uint32_t rank) { shared.erase(std::lower_bound(shared.begin(), shared.end(), rank)); };
    for (std::size_t run = 0; run < count; ++run) {
        const std::uint32_t rank = current(run);
        if (rank == 0) continue;
        shown[run] = rank;
        if (counted(rank) && holders.Add(rank) == 2) share(rank);
    }
    RunTree tree;
    tree.Build(shown);
    auto show = [&](std::size_t run) {
        const std::uint32_t rank = current(run) == 0 ? kNoLine : current(run);
        const std::uint32_t before = shown[run];
        if (rank == before) return;
        if (counted(before) && holders.Remove(before) == 1) unshare(before);
        if (counted(rank) && holders.Add(rank) == 2) share(rank);
        shown[run] = rank;
        tree.Set(run, rank);
    };
    std::vector<std::size_t> passed_over;
    std::size_t& winner = state.winner;
    std::uint32_t& last_written = state.last_written;

    std::size_t next_checkpoint = 0;
    while (!state.done && (until == kNoLine || tree.Least() < until)) {
        while (checkpoints != nullptr && next_checkpoint < checkpoints->size() &&
               (*checkpoints)[next_checkpoint].bound <= tree.Least()) {
            (*checkpoints)[next_checkpoint].state = state;
            (*checkpoints)[next_checkpoint].written = written.size();
            ++next_checkpoint;
        }
        // Every run in order that holds a line: copies of the winner's line are passed over,
        // and a run whose line sorts before the winner's becomes the winner. Only runs whose
        // line ranks at most the winner's can do either.
        const std::size_t first_winner = winner;
        std::uint32_t best = current(winner);
        if (best != 0 && strictly_in_order) {
            // The winner becomes the first run of the smallest line. A run is passed over
            // where its line equals the smallest line of the runs before it (the first
            // winner's line included) and it is not the first to hold it: so only lines that
            // two runs hold can be passed over, and only up to the first run of a smaller one.
            const std::uint32_t least = tree.Least();
            if (least < best) winner = tree.FirstOfLeast();
            passed_over.clear();
            for (auto rank = std::lower_bound(shared.begin(), shared.end(), least);
                 rank != shared.end() && *rank <= best; ++rank) {
                bool first = *rank != best;
                for (long run = tree.FirstAtMost(0, *rank); run >= 0 && shown[static_cast<std::size_t>(run)] == *rank;
                     run = tree.FirstAtMost(static_cast<std::size_t>(run) + 1, *rank)) {
                    const auto other = static_cast<std::size_t>(run);
                    if (other == first_winner) continue;
                    if (!first && can_read(other)) passed_over.push_back(other);
                    first = false;
                }
            }
            for (std::size_t other : passed_over) {
                read_next(other);
                show(other);
            }
            best = current(winner);
        } else if (best != 0) {
            for (long run = tree.FirstAtMost(0, best); run >= 0;
                 run = tree.FirstAtMost(static_cast<std::size_t>(run) + 1, best)) {
                const auto other = static_cast<std::size_t>(run);
                if (other == first_winner && winner == first_winner) continue;
                if (current(other) == best) {
                    while (current(other) == best && can_read(other)) read_next(other);
                    show(other);
                }
                if (current(other) < best) {
                    winner = other;
                    best = current(other);
                    if (best == 0) break;  // nothing sorts before the empty line
                }
            }
        }
        if (best != 0) {
            if (best != last_written) {
                written.push_back({static_cast<std::uint32_t>(winner),
                                   static_cast<std::uint32_t>(places[winner].position)});
            }
            last_written = best;
            places[winner].holds = false;
        }
        while (can_read(winner) && (current(winner) == 0 || current(winner) == last_written)) {
            read_next(winner);
        }
        show(winner);
        if (current(winner) == 0) {
            const long next = tree.FirstAtMost(0, kNoLine - 1);
            if (next < 0) {
                state.done = true;
            } else {
                winner = static_cast<std::size_t>(next);
            }
        }
    }
}

MergeState StartState(const Ranks& ranks) {
    MergeState state;
    state.places.resize(ranks.size());
    for (std::size_t run = 0; run < ranks.size(); ++run) state.places[run].holds = !ranks[run].empty();
    return state;
}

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

// Ranks looked at from a wanted bound on for one held by a single run.
constexpr std::uint32_t kStartWindow = 64;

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

}  // namespace

Replay ReplayMerge(const Ranks& ranks, const RankWriter& writer) {
    const bool strictly_in_order = StrictlyInOrder(ranks);
    std::uint32_t highest = 0;
    for (const std::vector<std::uint32_t>& run : ranks)
        if (!run.empty()) highest = std::max(highest, run.back());
    // With few threads the ranges that must run again cost more than the others save.
    const std::size_t wanted = static_cast<std::size_t>(SorterThreadCount()) * kRangesPerThread;
    const SeveralRuns several = strictly_in_order ? RanksInSeveralRuns(ranks, highest) : SeveralRuns{};
    if (!strictly_in_order || SorterThreadCount() < kFewestThreads || highest < wanted * 64) {
        MergeState state = StartState(ranks);
        Replay replay;
        replay.parts.resize(1);
        RunSteps(ranks, strictly_in_order ? &several : nullptr, kNoLine, state, replay.parts[0].lines);
        return replay;
    }

    // Range bounds spread over the ranks, each moved up to a rank whose line before it is in
    // one run only where there is one near.
    std::vector<RangeStart> cuts(wanted);
    ParallelFor(wanted - 1, [&](std::size_t cut) {
        cuts[cut + 1] = StartNear(ranks, static_cast<std::uint32_t>(static_cast<std::uint64_t>(highest) * (cut + 1) / wanted), highest);
    });
    std::vector<std::uint32_t> bounds{1};
    std::vector<std::uint32_t> last_writers{0};
    for (std::size_t cut = 1; cut < wanted; ++cut) {
        if (cuts[cut].bound == kNoLine || cuts[cut].bound <= bounds.back()) continue;
        bounds.push_back(cuts[cut].bound);
        last_writers.push_back(cuts[cut].last_writer);
    }
    const std::size_t ranges = bounds.size();
    bounds.push_back(kNoLine);

    writer.prepare();
    std::vector<MergeState> states(ranges);
    std::vector<std::vector<WrittenLine>> parts(ranges);
    std::vector<MergeState> starts(ranges);
    std::vector<std::vector<Checkpoint>> checkpoints(ranges);
    ParallelFor(ranges, [&](std::size_t range) {
        // The range runs on state, lines and checkpoints of its own, which no other thread's
        // writes share a cache line with, and hands them over when it ends.
        MergeState state = range == 0 ? StartState(ranks) : PredictedState(ranks, bounds[range], last_writers[range]);
        starts[range] = state;
        const std::uint32_t from = bounds[range];
        const std::uint32_t to = range + 1 == ranges ? highest + 1 : bounds[range + 1];
        std::vector<WrittenLine> part;
        part.reserve(to - from);  // every rank of the range is written once
        std::vector<Checkpoint> marks;
        auto mark = [&](std::uint64_t share, std::uint64_t of) {
            const auto bound = static_cast<std::uint32_t>(from + (to - from) * share / of);
            if (bound > from && (marks.empty() || bound > marks.back().bound)) marks.push_back({bound, MergeState{}, 0});
        };
        for (std::uint64_t of = kFirstCheckpointShare; of > kCheckpointsPerRange; of /= 2) mark(1, of);
        for (std::size_t cut = 1; cut < kCheckpointsPerRange; ++cut) mark(cut, kCheckpointsPerRange);
        RunSteps(ranks, &several, bounds[range + 1], state, part, &marks);
        // Its lines stand for its ranks one each, whether its start was right or not; a wrong
        // start only chose other variants, which are handed on again below.
        writer.write(bounds[range], part.data(), part.size());
        states[range] = std::move(state);
        parts[range] = std::move(part);
        checkpoints[range] = std::move(marks);
    });
    // In order: a range whose predicted start is not where the range before it ended is run
    // again from there, up to the first of its checkpoints at which both runs agree; from
    // there on the first run holds, and its lines before that checkpoint are left out.
    Replay replay;
    replay.handed_on = true;
    WrittenParts& written = replay.parts;
    written.push_back({std::move(parts[0]), 0});
    for (std::size_t range = 1; range < ranges; ++range) {
        if (starts[range] == states[range - 1]) {
            written.push_back({std::move(parts[range]), 0});
            continue;
        }
        MergeState state = states[range - 1];
        std::vector<WrittenLine> again;
        std::size_t joined_at = 0;
        bool joined = false;
        for (const Checkpoint& checkpoint : checkpoints[range]) {
            RunSteps(ranks, &several, checkpoint.bound, state, again);
            // A checkpoint that the first run never reached holds no state to agree with.
            if (checkpoint.state.places.empty() || !(state == checkpoint.state)) continue;
            joined_at = checkpoint.written;
            joined = true;
            break;
        }
        if (!joined) {
            RunSteps(ranks, &several, bounds[range + 1], state, again);
            states[range] = state;
        }
        writer.write(bounds[range], again.data(), again.size());
        written.push_back({std::move(again), 0});
        if (joined) written.push_back({std::move(parts[range]), joined_at});
    }
    return replay;
}