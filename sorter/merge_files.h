// The merge in bounded memory: the run files read back from the work directory in pieces,
// one line of each at hand, and merged by the merge loop exactly as written (merge.h) into
// the output file, which it writes as it goes. Output and console lines are those of the
// merge of runs held in memory.
#pragma once

#include <cstdint>

// Merges runs 1..RunCount from their files into OutputName, each run read in pieces of
// piece_bytes, then erases their files. The new output is made durable before it takes the
// name when keep_durable is set. Stops the program with exit code 1, the runs left in place,
// when there is no run at all, a run cannot be read, or the output cannot be made or written.
void MergeRunFiles(bool keep_durable, std::uint64_t piece_bytes);
