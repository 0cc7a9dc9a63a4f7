#include "sorter/merge_ranks.h"

#include <algorithm>
#include <string_view>

#include "sorter/compare.h"
#include "sorter/parallel.h"
#include "sorter/run_lines.h"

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

std::string_view TextOf(const KeyedLine& line) { return RunsInMemory[line.run].Line(line.index); }

KeyedLine Keyed(std::uint32_t run, std::uint32_t index) {
    const std::string_view text = RunsInMemory[run].Line(index);
    return {ComparedWord(text, 0), ComparedWord(text, 8), run, index};
}

int CompareKeyed(const KeyedLine& a, const KeyedLine& b) {
    if (a.high != b.high) return a.high < b.high ? -1 : 1;
    if (a.low != b.low) return a.low < b.low ? -1 : 1;
    return CompareTexts(TextOf(a), TextOf(b));
}

// Inlined into the sorts, which spend their time here.
constexpr auto Before = [](const KeyedLine& a, const KeyedLine& b) {
    if (a.high != b.high) return a.high < b.high;
    if (a.low != b.low) return a.low < b.low;
    return CompareTexts(TextOf(a), TextOf(b)) < 0;
};

// A run's lines in the order of CompareLines: the run itself when it is in order, else its
// line numbers sorted (an existing output file may be in any order, though it mostly is).
struct RunOrder {
    std::vector<std::uint32_t> sorted;  // empty: the run is in order
    std::uint32_t At(std::uint32_t position) const { return sorted.empty() ? position : sorted[position]; }
};

// Whether a run's lines are in order, looked at in slices on all threads.
bool LinesInOrder(const RunLines& lines) {
    const std::size_t slices = static_cast<std::size_t>(SorterThreadCount()) * 4;
    std::vector<char> out_of_order(slices, 0);
    ParallelFor(slices, [&](std::size_t slice) {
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
RunOrder SortedOrder(std::uint32_t run) {
    RunOrder order;
    const RunLines& lines = RunsInMemory[run];
    std::vector<KeyedLine> keyed(lines.size());
    for (std::uint32_t index = 0; index < keyed.size(); ++index) keyed[index] = Keyed(run, index);
    std::sort(keyed.begin(), keyed.end(), Before);
    order.sorted.resize(keyed.size());
    for (std::size_t position = 0; position < keyed.size(); ++position) order.sorted[position] = keyed[position].index;
    return order;
}

// Numbers the lines of one range from 0, merging the runs' parts of it with a tournament of
// the runs that keeps the loser of each match: the run whose line was numbered plays its way
// up again against the losers on it, one comparison a level. Lines that compare equal get
// one number whichever run comes first among them. Empty lines are left at 0. Returns the
// count of distinct lines.
std::uint32_t NumberRange(const std::vector<RunOrder>& orders,
                          const std::vector<std::vector<std::uint32_t>>& bounds, std::size_t range,
                          std::vector<std::vector<std::uint32_t>>& ranks) {
    const auto runs = static_cast<std::uint32_t>(orders.size());
    std::size_t leaves = 1;
    while (leaves < runs) leaves *= 2;
    // The leaves past the last run stand for runs without lines.
    std::vector<std::uint32_t> position(runs);
    constexpr KeyedLine kNoneLeft{~std::uint64_t{0}, ~std::uint64_t{0}, 0, 0};
    std::vector<KeyedLine> head(leaves, kNoneLeft);
    std::vector<char> left(leaves, 0);
    auto load = [&](std::uint32_t run) {
        while (position[run] < bounds[run][range + 1] &&
               RunsInMemory[run].lengths[orders[run].At(position[run])] == 0) {
            ++position[run];
        }
        left[run] = position[run] < bounds[run][range + 1];
        if (left[run] == 0) {
            head[run] = kNoneLeft;
            return;
        }
        head[run] = Keyed(run, orders[run].At(position[run]));
        // The run's next line is wanted when this one has been numbered, mostly many rounds
        // later: its text is fetched meanwhile.
        if (position[run] + 1 < bounds[run][range + 1]) {
            __builtin_prefetch(RunsInMemory[run].Line(orders[run].At(position[run] + 1)).data());
        }
    };
    for (std::uint32_t run = 0; run < runs; ++run) {
        position[run] = bounds[run][range];
        load(run);
    }
    // A run beats another when its line comes first; a run without lines beats none. Such a
    // run's words stand at their largest, so that mostly the words alone decide, with no
    // branch that the processor could guess wrong.
    auto beats = [&](std::uint32_t a, std::uint32_t b) -> bool {
        const KeyedLine& first = head[a];
        const KeyedLine& second = head[b];
        if (first.high != second.high || first.low != second.low) {
            return (first.high < second.high) | ((first.high == second.high) & (first.low < second.low));
        }
        if (left[a] == 0) return false;
        if (left[b] == 0) return true;
        return CompareTexts(TextOf(first), TextOf(second)) < 0;
    };
    std::vector<std::uint32_t> loser(leaves);
    std::uint32_t champion = 0;
    {
        std::vector<std::uint32_t> winner(2 * leaves);
        for (std::size_t leaf = 0; leaf < leaves; ++leaf) winner[leaves + leaf] = static_cast<std::uint32_t>(leaf);
        for (std::size_t node = leaves - 1; node >= 1; --node) {
            const std::uint32_t first = winner[2 * node];
            const std::uint32_t second = winner[2 * node + 1];
            const bool second_wins = beats(second, first);
            winner[node] = second_wins ? second : first;
            loser[node] = second_wins ? first : second;
        }
        champion = winner[1];
    }
    std::uint32_t number = 0;
    bool any = false;
    KeyedLine previous{};
    while (left[champion] != 0) {
        const KeyedLine line = head[champion];
        if (any && CompareKeyed(previous, line) != 0) ++number;
        any = true;
        previous = line;
        ranks[champion][line.index] = number;
        ++position[champion];
        load(champion);
        for (std::size_t node = (leaves + champion) / 2; node >= 1; node /= 2) {
            const std::uint32_t other = loser[node];
            const bool other_wins = beats(other, champion);
            loser[node] = other_wins ? champion : other;
            champion = other_wins ? other : champion;
        }
    }
    return any ? number + 1 : 0;
}

}  // namespace

std::vector<std::vector<std::uint32_t>> RankRunLines() {
    const auto runs = static_cast<std::uint32_t>(RunsInMemory.size());
    std::vector<std::vector<std::uint32_t>> ranks(runs);
    std::vector<RunOrder> orders(runs);
    // A chunk's run is in order; an existing output file is looked at first.
    std::vector<char> in_order(runs);
    for (std::uint32_t run = 0; run < runs; ++run) {
        in_order[run] = RunsInMemory[run].in_order || LinesInOrder(RunsInMemory[run]);
    }
    ParallelFor(runs, [&](std::size_t run) {
        ranks[run].assign(RunsInMemory[run].size(), 0);
        if (in_order[run] == 0) orders[run] = SortedOrder(static_cast<std::uint32_t>(run));
    });

    // The lines where the ranges part: evenly spaced samples of every run, sorted.
    const std::size_t wanted = static_cast<std::size_t>(SorterThreadCount()) * kRangesPerThread;
    std::vector<KeyedLine> samples;
    const std::size_t per_run = runs == 0 ? 0 : (wanted * kSamplesPerRange + runs - 1) / runs;
    for (std::uint32_t run = 0; run < runs; ++run) {
        const auto size = static_cast<std::uint32_t>(RunsInMemory[run].size());
        const auto count = static_cast<std::uint32_t>(std::min<std::size_t>(size, per_run));
        // The runs are much alike: each one's samples are shifted by a part of their spacing
        // of its own, so that they do not all stand at the same fractions of the order.
        const std::uint64_t shift = run * 613 % 1024;
        for (std::uint32_t sample = 0; sample < count; ++sample) {
            const std::uint32_t index = orders[run].At(
                static_cast<std::uint32_t>(size * (sample * std::uint64_t{1024} + shift) / (count * std::uint64_t{1024})));
            if (RunsInMemory[run].lengths[index] > 0) samples.push_back(Keyed(run, index));
        }
    }
    std::sort(samples.begin(), samples.end(), Before);
    std::vector<KeyedLine> splitters;
    for (std::size_t cut = 1; cut < wanted && !samples.empty(); ++cut) {
        const KeyedLine& candidate = samples[samples.size() * cut / wanted];
        if (splitters.empty() || Before(splitters.back(), candidate)) splitters.push_back(candidate);
    }
    const std::size_t ranges = splitters.size() + 1;

    // Where each range begins in each run: lines equal to a splitter all fall in the range it
    // begins, so that equal lines are always ranked together.
    std::vector<std::vector<std::uint32_t>> bounds(runs, std::vector<std::uint32_t>(ranges + 1, 0));
    ParallelFor(runs, [&](std::size_t run) {
        const auto size = static_cast<std::uint32_t>(RunsInMemory[run].size());
        std::vector<std::uint32_t>& bound = bounds[run];
        for (std::size_t range = 1; range < ranges; ++range) {
            std::uint32_t low = bound[range - 1];
            std::uint32_t high = size;
            while (low < high) {
                const std::uint32_t middle = low + (high - low) / 2;
                const KeyedLine line = Keyed(static_cast<std::uint32_t>(run), orders[run].At(middle));
                if (Before(line, splitters[range - 1])) {
                    low = middle + 1;
                } else {
                    high = middle;
                }
            }
            bound[range] = low;
        }
        bound[ranges] = size;
    });

    // Each range: the runs' parts of it merged in order and numbered, equal lines with one
    // number; then the ranges' counts added up in order.
    std::vector<std::uint32_t> distinct(ranges + 1, 0);
    ParallelFor(ranges, [&](std::size_t range) {
        distinct[range + 1] = NumberRange(orders, bounds, range, ranks);
    });
    for (std::size_t range = 0; range < ranges; ++range) distinct[range + 1] += distinct[range];
    ParallelFor(runs, [&](std::size_t run) {
        // Each line's range is known from where the ranges begin in its run.
        for (std::size_t range = 0; range < ranges; ++range) {
            for (std::uint32_t position = bounds[run][range]; position < bounds[run][range + 1]; ++position) {
                std::uint32_t& rank = ranks[run][orders[run].At(position)];
                if (RunsInMemory[run].lengths[orders[run].At(position)] > 0) rank += distinct[range] + 1;
            }
        }
    });
    return ranks;
}
