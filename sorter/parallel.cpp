#include "sorter/parallel.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/work_directory.h"
#include "platform/worker_threads.h"

namespace {

struct Pool {
    std::mutex lock;
    std::condition_variable wake;
    std::condition_variable finished;
    std::vector<std::thread> helpers;
    const std::function<void(std::size_t)>* work = nullptr;
    std::size_t count = 0;
    std::atomic<std::size_t> next{0};
    unsigned generation = 0;
    int busy = 0;
    bool stopping = false;
};

// Never destroyed: the program may end while the helpers wait for work.
Pool& ThePool() {
    static Pool& pool = *new Pool;
    return pool;
}

void TakeIndices(Pool& pool) {
    for (std::size_t i = pool.next.fetch_add(1); i < pool.count; i = pool.next.fetch_add(1)) {
        (*pool.work)(i);
    }
}

void Helper(Pool& pool) {
    KeepEndSignalsFromThisThread();
    unsigned seen = 0;
    std::unique_lock<std::mutex> guard(pool.lock);
    for (;;) {
        pool.wake.wait(guard, [&] { return pool.stopping || pool.generation != seen; });
        if (pool.stopping) return;
        seen = pool.generation;
        ++pool.busy;
        guard.unlock();
        TakeIndices(pool);
        guard.lock();
        if (--pool.busy == 0) pool.finished.notify_all();
    }
}

}  // namespace

int SorterThreadCount() {
    static const int count = WorkerThreadCount();
    return count;
}

void ParallelFor(std::size_t count, const std::function<void(std::size_t)>& work) {
    Pool& pool = ThePool();
    if (count == 0) return;
    if (SorterThreadCount() == 1 || count == 1) {
        for (std::size_t i = 0; i < count; ++i) work(i);
        return;
    }
    {
        std::lock_guard<std::mutex> guard(pool.lock);
        if (pool.helpers.empty()) {
            for (int helper = 1; helper < SorterThreadCount(); ++helper) {
                pool.helpers.emplace_back(Helper, std::ref(pool));
            }
        }
        pool.work = &work;
        pool.count = count;
        pool.next = 0;
        ++pool.generation;
    }
    pool.wake.notify_all();
    TakeIndices(pool);
    std::unique_lock<std::mutex> guard(pool.lock);
    // Every index is taken; the helpers still at work finish theirs.
    pool.finished.wait(guard, [&] { return pool.busy == 0; });
    pool.work = nullptr;
}

void StopSorterThreads() {
    Pool& pool = ThePool();
    {
        std::lock_guard<std::mutex> guard(pool.lock);
        pool.stopping = true;
    }
    pool.wake.notify_all();
    for (std::thread& helper : pool.helpers) helper.join();
    pool.helpers.clear();
}
