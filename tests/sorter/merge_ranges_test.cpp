// The merge loop run in ranges on many threads against the same loop run step by step on
// one: the lines handed on by rank are the same lines in the same order, and as many. The runs share many lines, so that lines are passed over near the ranges' starts
// and the predicted starts are often wrong.
#include "sorter/merge_ranges.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "sorter/merge_steps.h"

namespace {

struct Shape {
    std::size_t runs;
    std::uint32_t highest;
    unsigned shared_percent;  // of the ranks held by more than one run
};

// Every rank from 1 to highest in one run or more, each run strictly in order.
Ranks RandomRanks(std::mt19937& random, const Shape& shape) {
    Ranks ranks(shape.runs);
    for (std::uint32_t rank = 1; rank <= shape.highest; ++rank) {
        const std::size_t holders = random() % 100 < shape.shared_percent ? 2 + random() % 3 : 1;
        for (std::size_t holder = 0; holder < holders; ++holder) {
            std::vector<std::uint32_t>& run = ranks[random() % shape.runs];
            if (run.empty() || run.back() != rank) run.push_back(rank);
        }
    }
    return ranks;
}

// The pool takes its number of threads from QUILO_THREADS when it is made.
struct ManyThreads {
    ManyThreads() { setenv("QUILO_THREADS", "8", 1); }
    ~ManyThreads() { unsetenv("QUILO_THREADS"); }
};

TEST(MergeRanges, GiveTheLinesOfTheLoopStepByStep) {
    const Shape shapes[] = {
        {2, 5000, 50}, {3, 20000, 90}, {7, 12000, 30}, {16, 30000, 60}, {40, 9000, 95}, {5, 100000, 10},
    };
    ManyThreads threads;
    WorkerPool workers;
    ASSERT_GE(WorkerCount(workers), 4);
    std::mt19937 random(20270104);
    for (const Shape& shape : shapes) {
        for (int round = 0; round < 3; ++round) {
            const Ranks ranks = RandomRanks(random, shape);
            const std::string where = std::to_string(shape.runs) + " runs, " + std::to_string(shape.highest) + " ranks, " +
                                      std::to_string(shape.shared_percent) + "% shared, round " + std::to_string(round);
            const std::vector<WrittenLine> expected = MergeStepByStep(workers, ranks);
            ASSERT_EQ(expected.size(), shape.highest) << where;
            // Where each rank's line was handed on last.
            std::mutex lock;
            std::vector<WrittenLine> by_rank(shape.highest + 1, WrittenLine{~0u, ~0u});
            bool prepared = false;
            RankWriter writer{[&] { prepared = true; },
                              [&](std::uint32_t first_rank, const WrittenLine* lines, std::size_t count) {
                                  std::lock_guard<std::mutex> guard(lock);
                                  for (std::size_t line = 0; line < count; ++line) by_rank[first_rank + line] = lines[line];
                              }};
            const Replay replay = ReplayMerge(workers, ranks, writer);
            ASSERT_TRUE(replay.handed_on && prepared) << where;
            EXPECT_EQ(replay.line_count, expected.size()) << where;
            EXPECT_TRUE(std::vector<WrittenLine>(by_rank.begin() + 1, by_rank.end()) == expected) << where;
        }
    }
}

// Runs with empty lines or out of order (an existing output file) are merged step by step on
// any number of threads.
TEST(MergeRanges, RunsOutOfOrderAreMergedStepByStep) {
    ManyThreads threads;
    WorkerPool workers;
    std::mt19937 random(19950315);
    for (int round = 0; round < 20; ++round) {
        Ranks ranks = RandomRanks(random, {4, 4000, 40});
        std::vector<std::uint32_t>& first = ranks[0];
        for (std::size_t swap = 0; swap < 50 && first.size() > 1; ++swap)
            std::swap(first[random() % first.size()], first[random() % first.size()]);
        if (round % 2 == 0) first.insert(first.begin() + static_cast<long>(random() % first.size()), 0);
        RankWriter writer{[] { FAIL() << "nothing is handed on ahead"; },
                          [](std::uint32_t, const WrittenLine*, std::size_t) { FAIL() << "nothing is handed on ahead"; }};
        const Replay replay = ReplayMerge(workers, ranks, writer);
        EXPECT_FALSE(replay.handed_on) << "round " << round;
        EXPECT_EQ(replay.line_count, replay.lines.size()) << "round " << round;
        EXPECT_TRUE(replay.lines == MergeStepByStep(workers, ranks)) << "round " << round;
    }
}

}  // namespace
