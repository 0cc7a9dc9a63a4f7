#include "sorter/merge_ranks.h"

#include <algorithm>
#include <string_view>

#include "sorter/compare.h"
#include "sorter/parallel.h"
#include "sorter/run_lines.h"

namespace {

// Lines sampled from each run to find where the ranges part.
constexpr std::size_t kSamplesPerRun = 16;
constexpr std::size_t kRangesPerThread = 4;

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
// line numbers sorted (an existing output file may be in any order).
struct RunOrder {
    std::vector<std::uint32_t> sorted;  // empty: the run is in order
    std::uint32_t At(std::uint32_t position) const { return sorted.empty() ? position : sorted[position]; }
};

RunOrder OrderOf(std::uint32_t run) {
    RunOrder order;
    const RunLines& lines = RunsInMemory[run];
    bool in_order = lines.in_order;
    for (std::size_t index = 1; in_order && index < lines.size(); ++index) {
        in_order = CompareTexts(lines.Line(index - 1), lines.Line(index)) <= 0;
    }
    if (in_order) return order;
    std::vector<KeyedLine> keyed(lines.size());
    for (std::uint32_t index = 0; index < keyed.size(); ++index) keyed[index] = Keyed(run, index);
    std::sort(keyed.begin(), keyed.end(), Before);
    order.sorted.resize(keyed.size());
    for (std::size_t position = 0; position < keyed.size(); ++position) order.sorted[position] = keyed[position].index;
    return order;
}

// Numbers the lines of one range from 0, merging the runs' parts of it with a tournament of
// the runs: each round's winner is the run whose next line comes first (the lowest-numbered
// on equal lines), and only its way up the tournament is played again. Empty lines are left
// at 0. Returns the count of distinct lines.
std::uint32_t NumberRange(const std::vector<RunOrder>& orders,
                          const std::vector<std::vector<std::uint32_t>>& bounds, std::size_t range,
                          std::vector<std::vector<std::uint32_t>>& ranks) {
    const auto runs = static_cast<std::uint32_t>(orders.size());
    std::vector<std::uint32_t> position(runs);
    std::vector<KeyedLine> head(runs);
    std::vector<bool> left(runs);
    auto load = [&](std::uint32_t run) {
        while (position[run] < bounds[run][range + 1] &&
               RunsInMemory[run].lengths[orders[run].At(position[run])] == 0) {
            ++position[run];
        }
        left[run] = position[run] < bounds[run][range + 1];
        if (left[run]) head[run] = Keyed(run, orders[run].At(position[run]));
    };
    for (std::uint32_t run = 0; run < runs; ++run) {
        position[run] = bounds[run][range];
        load(run);
    }
    std::size_t leaves = 1;
    while (leaves < runs) leaves *= 2;
    constexpr std::uint32_t kNone = ~std::uint32_t{0};
    std::vector<std::uint32_t> winner(2 * leaves, kNone);
    auto better = [&](std::uint32_t a, std::uint32_t b) {
        if (a == kNone || !left[a]) return b;
        if (b == kNone || !left[b]) return a;
        return Before(head[b], head[a]) ? b : a;
    };
    for (std::uint32_t run = 0; run < runs; ++run) winner[leaves + run] = run;
    for (std::size_t node = leaves - 1; node >= 1; --node) winner[node] = better(winner[2 * node], winner[2 * node + 1]);
    std::uint32_t number = 0;
    bool any = false;
    KeyedLine previous{};
    while (winner[1] != kNone && left[winner[1]]) {
        const std::uint32_t run = winner[1];
        const KeyedLine line = head[run];
        if (any && CompareKeyed(previous, line) != 0) ++number;
        any = true;
        previous = line;
        ranks[run][line.index] = number;
        ++position[run];
        load(run);
        for (std::size_t node = (leaves + run) / 2; node >= 1; node /= 2) {
            winner[node] = better(winner[2 * node], winner[2 * node + 1]);
        }
    }
    return any ? number + 1 : 0;
}

}  // namespace

std::vector<std::vector<std::uint32_t>> RankRunLines() {
    const auto runs = static_cast<std::uint32_t>(RunsInMemory.size());
    std::vector<std::vector<std::uint32_t>> ranks(runs);
    std::vector<RunOrder> orders(runs);
    ParallelFor(runs, [&](std::size_t run) {
        ranks[run].assign(RunsInMemory[run].size(), 0);
        orders[run] = OrderOf(static_cast<std::uint32_t>(run));
    });

    // The lines where the ranges part: evenly spaced samples of every run, sorted.
    std::vector<KeyedLine> samples;
    for (std::uint32_t run = 0; run < runs; ++run) {
        const auto size = static_cast<std::uint32_t>(RunsInMemory[run].size());
        for (std::uint32_t sample = 0; sample < std::min<std::uint32_t>(size, kSamplesPerRun); ++sample) {
            const std::uint32_t index = orders[run].At(static_cast<std::uint32_t>(
                static_cast<std::uint64_t>(size) * sample / std::min<std::uint32_t>(size, kSamplesPerRun)));
            if (RunsInMemory[run].lengths[index] > 0) samples.push_back(Keyed(run, index));
        }
    }
    std::sort(samples.begin(), samples.end(), Before);
    const std::size_t wanted = static_cast<std::size_t>(SorterThreadCount()) * kRangesPerThread;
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
