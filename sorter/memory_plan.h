// How VELMOR keeps within its memory (run_memory.h makes the plan): the budget (QUILO_MEMORY,
// else half of what the process may really use), and whether the run holds its files whole in
// memory, as is fastest, or reads them in pieces, sorts its chunks a few at a time and merges
// the run files from the work directory, which its budget always allows.
#pragma once

#include <cstdint>

struct MemoryPlan {
    std::uint64_t budget = 0;
    bool in_pieces = false;
    std::uint64_t piece_bytes = 0;  // of an input or the output read in pieces
    int chunks_at_once = 1;         // chunks gathered and sorted at once
};
