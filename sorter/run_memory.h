// The memory plan of a run of VELMOR (memory_plan.h), made at its start, and what it gives
// the merge.
#pragma once

#include <cstdint>

#include "sorter/memory_plan.h"

struct SorterRun;
struct RunStop;

// The run's plan for files of file_bytes in all (the inputs and an existing output). Limits
// the run's threads where their memory would not fit. A QUILO_MEMORY that is no size stops
// the run.
RunStop PlanMemory(SorterRun& run, std::uint64_t file_bytes);

// What each run gets to read its file in pieces during the merge of run_count runs.
std::uint64_t MergePieceBytes(const MemoryPlan& plan, int run_count);
