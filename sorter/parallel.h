// The sorter's work spread over its threads (QUILO_THREADS, else every processor): the
// calling thread and a pool of helpers take the indices of one loop in turn. Every part
// writes only what belongs to its own index, so the result does not depend on how many
// threads there are.
#pragma once

#include <cstddef>
#include <functional>

// The number of threads that share a loop, the calling one included.
int SorterThreadCount();
// At most count threads from now on; before the first loop, which starts them.
void LimitSorterThreads(int count);

// Calls work(i) for every i from 0 to count - 1, spread over the threads, and returns when
// all are done; the first exception that a part threw is thrown again here then. Not to be
// called from inside work.
void ParallelFor(std::size_t count, const std::function<void(std::size_t)>& work);

// Ends the helper threads, so that the program ends with one thread.
void StopSorterThreads();
