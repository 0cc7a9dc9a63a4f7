// How VELMOR keeps within its memory: the budget (QUILO_MEMORY, else half of what the process
// may really use), and whether the run holds its files whole in memory, as is fastest, or
// reads them in pieces, sorts its chunks a few at a time and merges the run files from the
// work directory, which its budget always allows.
#pragma once

#include <cstdint>

struct MemoryPlan {
    std::uint64_t budget = 0;
    bool in_pieces = false;
    std::uint64_t piece_bytes = 0;  // of an input or the output read in pieces
    int chunks_at_once = 1;         // chunks gathered and sorted at once
};

struct SorterRun;
struct RunStop;

// The run's plan for files of file_bytes in all (the inputs and an existing output). Limits
// the run's threads where their memory would not fit. A QUILO_MEMORY that is no size stops
// the run.
RunStop PlanMemory(SorterRun& run, std::uint64_t file_bytes);

// What each run gets to read its file in pieces during the merge of run_count runs.
std::uint64_t MergePieceBytes(const MemoryPlan& plan, int run_count);
