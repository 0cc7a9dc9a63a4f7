#include "sorter/parallel.h"

#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "platform/files/work_directory.h"
#include "platform/process/worker_threads.h"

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
    int limit = 0;  // the most threads, the calling one included; 0: as many as there are
    // The first failure of a part of the loop (memory that could not be had), handed to the
    // caller once every part has run.
    std::exception_ptr failure;
};

// Never destroyed: the program may end while the helpers wait for work.
Pool& ThePool() {
    static Pool& pool = *new Pool;
    return pool;
}

void TakeIndices(Pool& pool) {
    for (std::size_t i = pool.next.fetch_add(1); i < pool.count; i = pool.next.fetch_add(1)) {
        try {
            (*pool.work)(i);
        } catch (...) {
            std::lock_guard<std::mutex> guard(pool.lock);
            if (!pool.failure) pool.failure = std::current_exception();
        }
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
    const int limit = ThePool().limit;
    return limit > 0 && limit < count ? limit : count;
}

void LimitSorterThreads(int count) { ThePool().limit = count < 1 ? 1 : count; }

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
            // Where no more threads can be had (an address-space limit), fewer do the work.
            try {
                for (int helper = 1; helper < SorterThreadCount(); ++helper) {
                    pool.helpers.emplace_back(Helper, std::ref(pool));
                }
            } catch (const std::system_error&) {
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
    if (pool.failure) std::rethrow_exception(std::exchange(pool.failure, nullptr));
}

void StopSorterThreads() {
    Pool& pool = ThePool();
    {
        std::lock_guard<std::mutex> guard(pool.lock);
        pool.stopping = true;
    }
    pool.wake.notify_all();
    // Joined outside the lock, which a helper needs in order to wake and see stopping.
    for (std::thread& helper : pool.helpers) helper.join();
    pool.helpers.clear();
}
