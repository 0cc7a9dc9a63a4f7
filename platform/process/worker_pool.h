// One pool of worker threads for the work a program splits: the calling thread and a few
// helpers take the indices of one loop in turn. Every part writes only what belongs to its
// own index, so what a loop gives does not depend on how many threads there are.
//
// Calling sequence: a pool is made in main with the program's run and passed down; its
// helpers start at the first loop that wants them and wait between loops; StopWorkers (or
// the end of the pool) ends them, so that the program ends with one thread. One loop at a
// time, and never one from inside a loop's work.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

using WorkerLoop = std::function<void(std::size_t index)>;

struct WorkerPool {
    std::mutex lock;
    std::condition_variable wake;
    std::condition_variable finished;
    std::vector<std::thread> helpers;
    const WorkerLoop* work = nullptr;
    std::size_t count = 0;
    std::atomic<std::size_t> next{0};
    unsigned generation = 0;
    int busy = 0;
    bool stopping = false;
    int threads = 1;  // the most threads of a loop, the calling one included
    // The first failure of a part of the loop (memory that could not be had), handed to the
    // caller once every part has run.
    std::exception_ptr failure;

    // As many threads as WorkerThreadCount gives.
    WorkerPool();
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;
};

// The number of threads that share a loop, the calling one included.
int WorkerCount(const WorkerPool& pool);
// At most count threads (at least one) from now on; before the first loop, which starts them.
void LimitWorkers(WorkerPool& pool, int count);

// Calls work(i) for every i from 0 to count - 1, spread over the threads, and returns when
// all are done; the first exception that a part threw is thrown again here then.
void ParallelFor(WorkerPool& pool, std::size_t count, const WorkerLoop& work);

// ParallelFor in two halves, for a caller that does other work meanwhile: the helpers start
// on the indices (work must live until the finish), and FinishParallelFor takes what is left
// on the calling thread and returns when all are done. A loop of one index wakes no helper.
void StartParallelFor(WorkerPool& pool, std::size_t count, const WorkerLoop& work);
void FinishParallelFor(WorkerPool& pool);

// Ends the helpers; a later loop starts them again.
void StopWorkers(WorkerPool& pool);
