#include "sorter/run_memory.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/process/memory_budget.h"
#include "sorter/run_stop.h"

namespace {

constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;
// The files held whole take about twice their size at the peak of the run, the merge's ranks
// and its output included; a little more is counted, to stay clear of the budget.
constexpr std::uint64_t kWholeFilesShare = 5;  // halves
// What each thread holds besides: its chunk record, and in pieces also two gathered chunks.
constexpr std::uint64_t kThreadBytes = 6 * kMiB;
constexpr std::uint64_t kThreadBytesInPieces = 12 * kMiB;
// Under an address-space limit a thread's stack counts too.
constexpr std::uint64_t kThreadStack = 8 * kMiB;
constexpr std::uint64_t kSmallestPiece = 64 * 1024;
constexpr std::uint64_t kLargestPiece = 16 * kMiB;

}  // namespace

RunStop PlanMemory(SorterRun& run, std::uint64_t file_bytes) {
    MemoryPlan& plan = run.plan;
    std::uint64_t bytes = 0;
    bool address_space = false;
    switch (MemoryFromEnvironment(bytes)) {
        case MemorySetting::kSet:
            plan.budget = bytes;
            break;
        case MemorySetting::kInvalid:
            return StopWith(StopKind::kNothingMade, "QUILO_MEMORY=" + std::string(std::getenv("QUILO_MEMORY")),
                            "not a number of bytes (with K, M or G for KiB, MiB, GiB)");
        case MemorySetting::kUnset: {
            const MemoryRoom room = AvailableMemory();
            plan.budget = room.bytes / 2;
            address_space = room.address_space_bound;
            break;
        }
    }
    // Each thread's own heap would reserve much of what the address space allows.
    if (address_space) ShareHeapsAmongThreads(2);
    const std::uint64_t stack = address_space ? kThreadStack : 0;
    const auto threads = static_cast<std::uint64_t>(WorkerCount(run.workers));
    const std::uint64_t whole = file_bytes / 2 * kWholeFilesShare + threads * (kThreadBytes + stack);
    if (whole <= plan.budget) return GoOn();
    plan.in_pieces = true;
    // Half the budget for the threads, the rest for the pieces read and the merge.
    const std::uint64_t thread_count = std::clamp<std::uint64_t>(plan.budget / 2 / (kThreadBytesInPieces + stack), 1, threads);
    LimitWorkers(run.workers, static_cast<int>(thread_count));
    plan.chunks_at_once = static_cast<int>(thread_count * 2);
    plan.piece_bytes = std::clamp(plan.budget / 8, kSmallestPiece, kLargestPiece);
    return GoOn();
}

std::uint64_t MergePieceBytes(const MemoryPlan& plan, int run_count) {
    const std::uint64_t runs = static_cast<std::uint64_t>(std::max(run_count, 1));
    return std::clamp<std::uint64_t>(plan.budget / 2 / runs, 4096, kMiB);
}
