#include "sorter/merge_ranks.h"

#include <algorithm>
#include <string_view>

#include "sorter/compare.h"

namespace {

constexpr std::size_t kRangesPerThread = 4;
// Lines sampled for each range, from all runs together, to find where the ranges part.
constexpr std::size_t kSamplesPerRange = 32;

// A line with the first sixteen bytes of its compared form packed into two words: where the
// words differ they decide, and only equal words need the texts.
struct KeyedLine {
    std::uint64_t high;
    std::uint64_t low;
    std::uint32_t run;
    std::uint32_t index;
};

using Runs = std::vector<RunLines>;

std::string_view TextOf(const Runs& runs, const KeyedLine& line) { return runs[line.run].Line(line.index); }

KeyedLine Keyed(const Runs& runs, std::uint32_t run, std::uint32_t index) {
    const std::string_view text = runs[run].Line(index);
    return {ComparedWord(text, 0), ComparedWord(text, 8), run, index};
}

int CompareKeyed(const Runs& runs, const KeyedLine& a, const KeyedLine& b) {
    if (a.high != b.high) return a.high < b.high ? -1 : 1;
    if (a.low != b.low) return a.low < b.low ? -1 : 1;
    return CompareTexts(TextOf(runs, a), TextOf(runs, b));
}

// Inlined into the sorts, which spend their time here.
struct KeyedBefore {
    const Runs& runs;
    bool operator()(const KeyedLine& a, const KeyedLine& b) const {
        if (a.high != b.high) return a.high < b.high;
        if (a.low != b.low) return a.low < b.low;
        return CompareTexts(TextOf(runs, a), TextOf(runs, b)) < 0;
    }
};

// A run's lines in the order of CompareLines: the run itself when it is in order, else its
// line numbers sorted (an existing output file may be in any order, though it mostly is).
struct RunOrder {
    std::vector<std::uint32_t> sorted;  // empty: the run is in order
    std::uint32_t At(std::uint32_t position) const { return sorted.empty() ? position : sorted[position]; }
};

// Whether a run's lines are in order, looked at in slices on all threads.
bool LinesInOrder(WorkerPool& workers, const RunLines& lines) {
    const std::size_t slices = static_cast<std::size_t>(WorkerCount(workers)) * 4;
    std::vector<char> out_of_order(slices, 0);
    ParallelFor(workers, slices, [&](std::size_t slice) {
        const std::size_t first = std::max<std::size_t>(lines.size() * slice / slices, 1);
        const std::size_t last = lines.size() * (slice + 1) / slices;
        for (std::size_t index = first; index < last; ++index) {
            if (CompareTexts(lines.Line(index - 1), lines.Line(index)) > 0) {
                out_of_order[slice] = 1;
                return;
            }
        }
    });
    return std::find(out_of_order.begin(), out_of_order.end(), 1) == out_of_order.end();
}

// The line numbers of a run that is not in order, sorted.
RunOrder SortedOrder(const Runs& runs, std::uint32_t run) {
    RunOrder order;
    std::vector<KeyedLine> keyed(runs[run].size());
    for (std::uint32_t index = 0; index < keyed.size(); ++index) keyed[index] = Keyed(runs, run, index);
    std::sort(keyed.begin(), keyed.end(), KeyedBefore{runs});
    order.sorted.resize(keyed.size());
    for (std::size_t position = 0; position < keyed.size(); ++position) order.sorted[position] = keyed[position].index;
    return order;
}

// The runs' parts of the ranges, in the order of each run: where each range begins in each
// run (bounds[run][range]), and each run's order.
struct RangedRuns {
    const Runs& runs;
    std::vector<RunOrder> orders;
    std::vector<std::vector<std::uint32_t>> bounds;
};

// One range's merge of the runs: a tournament of the runs that keeps the loser of each match.
// The run whose line was numbered plays its way up again against the losers on it, one
// comparison a level. A run beats another when its line comes first; a run without lines
// beats none. Such a run's words stand at their largest, so that mostly the words alone
// decide, with no branch that the processor could guess wrong.
struct RangeTournament {
    const RangedRuns& ranged;
    std::size_t range;
    std::size_t leaves = 1;
    std::vector<std::uint32_t> position;
    std::vector<KeyedLine> head;
    std::vector<char> left;
    std::vector<std::uint32_t> loser;
};

constexpr KeyedLine kNoneLeft{~std::uint64_t{0}, ~std::uint64_t{0}, 0, 0};

// The run's next non-empty line of the range at its head. The run's next line is wanted when
// this one has been numbered, mostly many rounds later: its text is fetched meanwhile.
void LoadHead(RangeTournament& game, std::uint32_t run) {
    const RunLines& lines = game.ranged.runs[run];
    const RunOrder& order = game.ranged.orders[run];
    const std::uint32_t end = game.ranged.bounds[run][game.range + 1];
    std::uint32_t& position = game.position[run];
    while (position < end && lines.lengths[order.At(position)] == 0) ++position;
    game.left[run] = position < end;
    if (game.left[run] == 0) {
        game.head[run] = kNoneLeft;
        return;
    }
    game.head[run] = Keyed(game.ranged.runs, run, order.At(position));
    if (position + 1 < end) __builtin_prefetch(lines.Line(order.At(position + 1)).data());
}

bool Beats(const RangeTournament& game, std::uint32_t a, std::uint32_t b) {
    const KeyedLine& first = game.head[a];
    const KeyedLine& second = game.head[b];
    if (first.high != second.high || first.low != second.low) {
        return (first.high < second.high) | ((first.high == second.high) & (first.low < second.low));
    }
    if (game.left[a] == 0) return false;
    if (game.left[b] == 0) return true;
    return CompareTexts(TextOf(game.ranged.runs, first), TextOf(game.ranged.runs, second)) < 0;
}

// Every run's first line of the range at the leaves, and the first matches played: the
// champion.
std::uint32_t StartTournament(RangeTournament& game) {
    const auto runs = static_cast<std::uint32_t>(game.ranged.runs.size());
    while (game.leaves < runs) game.leaves *= 2;
    // The leaves past the last run stand for runs without lines.
    game.position.assign(runs, 0);
    game.head.assign(game.leaves, kNoneLeft);
    game.left.assign(game.leaves, 0);
    game.loser.assign(game.leaves, 0);
    for (std::uint32_t run = 0; run < runs; ++run) {
        game.position[run] = game.ranged.bounds[run][game.range];
        LoadHead(game, run);
    }
    std::vector<std::uint32_t> winner(2 * game.leaves);
    for (std::size_t leaf = 0; leaf < game.leaves; ++leaf) winner[game.leaves + leaf] = static_cast<std::uint32_t>(leaf);
    for (std::size_t node = game.leaves - 1; node >= 1; --node) {
        const std::uint32_t first = winner[2 * node];
        const std::uint32_t second = winner[2 * node + 1];
        const bool second_wins = Beats(game, second, first);
        winner[node] = second_wins ? second : first;
        game.loser[node] = second_wins ? first : second;
    }
    return winner[1];
}

// Numbers the lines of one range from 0, in the order the tournament gives them. Lines that
// compare equal get one number whichever run comes first among them. Empty lines are left at
// 0. Returns the count of distinct lines.
std::uint32_t NumberRange(const RangedRuns& ranged, std::size_t range, Ranks& ranks) {
    RangeTournament game{ranged, range, 1, {}, {}, {}, {}};
    std::uint32_t champion = StartTournament(game);
    std::uint32_t number = 0;
    bool any = false;
    KeyedLine previous{};
    while (game.left[champion] != 0) {
        const KeyedLine line = game.head[champion];
        if (any && CompareKeyed(ranged.runs, previous, line) != 0) ++number;
        any = true;
        previous = line;
        ranks[champion][line.index] = number;
        ++game.position[champion];
        LoadHead(game, champion);
        for (std::size_t node = (game.leaves + champion) / 2; node >= 1; node /= 2) {
            const std::uint32_t other = game.loser[node];
            const bool other_wins = Beats(game, other, champion);
            game.loser[node] = other_wins ? champion : other;
            champion = other_wins ? other : champion;
        }
    }
    return any ? number + 1 : 0;
}

// The lines where the ranges part: evenly spaced samples of every run, sorted.
std::vector<KeyedLine> Splitters(WorkerPool& workers, const RangedRuns& ranged) {
    const Runs& runs = ranged.runs;
    const auto run_count = static_cast<std::uint32_t>(runs.size());
    const std::size_t wanted = static_cast<std::size_t>(WorkerCount(workers)) * kRangesPerThread;
    std::vector<KeyedLine> samples;
    const std::size_t per_run = run_count == 0 ? 0 : (wanted * kSamplesPerRange + run_count - 1) / run_count;
    for (std::uint32_t run = 0; run < run_count; ++run) {
        const auto size = static_cast<std::uint32_t>(runs[run].size());
        const auto count = static_cast<std::uint32_t>(std::min<std::size_t>(size, per_run));
        // The runs are much alike: each one's samples are shifted by a part of their spacing
        // of its own, so that they do not all stand at the same fractions of the order.
        const std::uint64_t shift = run * 613 % 1024;
        for (std::uint32_t sample = 0; sample < count; ++sample) {
            const std::uint32_t index = ranged.orders[run].At(
                static_cast<std::uint32_t>(size * (sample * std::uint64_t{1024} + shift) / (count * std::uint64_t{1024})));
            if (runs[run].lengths[index] > 0) samples.push_back(Keyed(runs, run, index));
        }
    }
    const KeyedBefore before{runs};
    std::sort(samples.begin(), samples.end(), before);
    std::vector<KeyedLine> splitters;
    for (std::size_t cut = 1; cut < wanted && !samples.empty(); ++cut) {
        const KeyedLine& candidate = samples[samples.size() * cut / wanted];
        if (splitters.empty() || before(splitters.back(), candidate)) splitters.push_back(candidate);
    }
    return splitters;
}

// Where each range begins in each run: lines equal to a splitter all fall in the range it
// begins, so that equal lines are always ranked together.
void FindRangeBounds(WorkerPool& workers, RangedRuns& ranged, const std::vector<KeyedLine>& splitters) {
    const Runs& runs = ranged.runs;
    const std::size_t ranges = splitters.size() + 1;
    const KeyedBefore before{runs};
    ranged.bounds.assign(runs.size(), std::vector<std::uint32_t>(ranges + 1, 0));
    ParallelFor(workers, runs.size(), [&](std::size_t run) {
        const auto size = static_cast<std::uint32_t>(runs[run].size());
        std::vector<std::uint32_t>& bound = ranged.bounds[run];
        for (std::size_t range = 1; range < ranges; ++range) {
            std::uint32_t low = bound[range - 1];
            std::uint32_t high = size;
            while (low < high) {
                const std::uint32_t middle = low + (high - low) / 2;
                const KeyedLine line = Keyed(runs, static_cast<std::uint32_t>(run), ranged.orders[run].At(middle));
                if (before(line, splitters[range - 1])) {
                    low = middle + 1;
                } else {
                    high = middle;
                }
            }
            bound[range] = low;
        }
        bound[ranges] = size;
    });
}

}  // namespace

Ranks RankRunLines(WorkerPool& workers, const Runs& runs) {
    const auto run_count = static_cast<std::uint32_t>(runs.size());
    Ranks ranks(run_count);
    RangedRuns ranged{runs, std::vector<RunOrder>(run_count), {}};
    // A chunk's run is in order; an existing output file is looked at first.
    std::vector<char> in_order(run_count);
    for (std::uint32_t run = 0; run < run_count; ++run) in_order[run] = runs[run].in_order || LinesInOrder(workers, runs[run]);
    ParallelFor(workers, run_count, [&](std::size_t run) {
        ranks[run].assign(runs[run].size(), 0);
        if (in_order[run] == 0) ranged.orders[run] = SortedOrder(runs, static_cast<std::uint32_t>(run));
    });
    const std::vector<KeyedLine> splitters = Splitters(workers, ranged);
    FindRangeBounds(workers, ranged, splitters);
    const std::size_t ranges = splitters.size() + 1;

    // Each range: the runs' parts of it merged in order and numbered, equal lines with one
    // number; then the ranges' counts added up in order.
    std::vector<std::uint32_t> distinct(ranges + 1, 0);
    ParallelFor(workers, ranges, [&](std::size_t range) { distinct[range + 1] = NumberRange(ranged, range, ranks); });
    for (std::size_t range = 0; range < ranges; ++range) distinct[range + 1] += distinct[range];
    ParallelFor(workers, run_count, [&](std::size_t run) {
        // Each line's range is known from where the ranges begin in its run.
        const RunOrder& order = ranged.orders[run];
        for (std::size_t range = 0; range < ranges; ++range) {
            for (std::uint32_t position = ranged.bounds[run][range]; position < ranged.bounds[run][range + 1]; ++position) {
                std::uint32_t& rank = ranks[run][order.At(position)];
                if (runs[run].lengths[order.At(position)] > 0) rank += distinct[range] + 1;
            }
        }
    });
    return ranks;
}
