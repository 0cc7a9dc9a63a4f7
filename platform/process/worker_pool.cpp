#include "platform/process/worker_pool.h"

#include <system_error>
#include <utility>

#include "platform/process/end_signals.h"
#include "platform/process/worker_threads.h"

namespace {

void TakeIndices(WorkerPool& pool) {
    for (std::size_t i = pool.next.fetch_add(1); i < pool.count; i = pool.next.fetch_add(1)) {
        try {
            (*pool.work)(i);
        } catch (...) {
            std::lock_guard<std::mutex> guard(pool.lock);
            if (!pool.failure) pool.failure = std::current_exception();
        }
    }
}

// A helper joins a loop only while it runs: one that wakes after its loop has ended finds no
// work and waits again, so it never touches the work of a loop that is over.
void Helper(WorkerPool& pool) {
    // A signal that ends the program is handled on the program's own thread.
    KeepEndSignalsFromThisThread();
    unsigned seen = 0;
    std::unique_lock<std::mutex> guard(pool.lock);
    for (;;) {
        pool.wake.wait(guard, [&] { return pool.stopping || pool.generation != seen; });
        if (pool.stopping) return;
        seen = pool.generation;
        if (pool.work == nullptr) continue;
        ++pool.busy;
        guard.unlock();
        TakeIndices(pool);
        guard.lock();
        if (--pool.busy == 0) pool.finished.notify_all();
    }
}

// Where no more threads can be had (an address-space limit), fewer do the work.
void StartHelpers(WorkerPool& pool) {
    try {
        for (int helper = 1; helper < pool.threads; ++helper) pool.helpers.emplace_back(Helper, std::ref(pool));
    } catch (const std::system_error&) {
    }
}

}  // namespace

WorkerPool::WorkerPool() : threads(WorkerThreadCount()) {}

WorkerPool::~WorkerPool() { StopWorkers(*this); }

int WorkerCount(const WorkerPool& pool) { return pool.threads; }

void LimitWorkers(WorkerPool& pool, int count) {
    const int limit = count < 1 ? 1 : count;
    if (limit < pool.threads) pool.threads = limit;
}

void StartParallelFor(WorkerPool& pool, std::size_t count, const WorkerLoop& work) {
    const bool shared = pool.threads > 1 && count > 1;
    {
        std::lock_guard<std::mutex> guard(pool.lock);
        if (shared && pool.helpers.empty()) StartHelpers(pool);
        pool.work = &work;
        pool.count = count;
        pool.next = 0;
        if (shared) ++pool.generation;
    }
    if (shared) pool.wake.notify_all();
}

void FinishParallelFor(WorkerPool& pool) {
    TakeIndices(pool);
    std::unique_lock<std::mutex> guard(pool.lock);
    // Every index is taken; the helpers still at work finish theirs.
    pool.finished.wait(guard, [&] { return pool.busy == 0; });
    pool.work = nullptr;
    pool.count = 0;
    if (pool.failure) std::rethrow_exception(std::exchange(pool.failure, nullptr));
}

void ParallelFor(WorkerPool& pool, std::size_t count, const WorkerLoop& work) {
    if (count == 0) return;
    if (pool.threads == 1 || count == 1) {
        for (std::size_t i = 0; i < count; ++i) work(i);
        return;
    }
    StartParallelFor(pool, count, work);
    FinishParallelFor(pool);
}

void StopWorkers(WorkerPool& pool) {
    {
        std::lock_guard<std::mutex> guard(pool.lock);
        pool.stopping = true;
    }
    pool.wake.notify_all();
    for (std::thread& helper : pool.helpers) helper.join();
    pool.helpers.clear();
    pool.stopping = false;
}
