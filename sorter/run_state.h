// The run of VELMOR: one record, built from the command line in main and passed by reference
// to the run sequence, the chunk sorter and the merge; and the work directory beside the
// output file that holds the run files.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/files/file_identity.h"
#include "platform/files/file_lock.h"
#include "platform/files/text_file.h"
#include "platform/files/work_directory.h"
#include "platform/process/worker_pool.h"
#include "platform/text/text.h"
#include "sorter/chunk_order.h"
#include "sorter/memory_plan.h"
#include "sorter/run_lines.h"
#include "sorter/tagline_file.h"

// An existing output file, from its check before anything moves to its part in the merge.
struct ExistingOutput {
    FileLock lock;
    bool locked = false;
    TaglineFile file;  // as the check read it, while the run holds its files whole
    bool known = false;  // its identity was read
    FileIdentity identity;
};

// The chunk records of the sorts at work, each taken by one sort at a time and put back
// when it is done; they go when the inputs are sorted, before the merge takes its memory.
struct ChunkShelf {
    std::mutex lock;
    std::vector<std::unique_ptr<Chunk>> records;
    std::vector<char> lent;  // of each record
};

struct SorterRun {
    // The input parameters as typed: names or wildcard patterns.
    std::vector<Text> inputs;
    // The last parameter, as typed.
    Text OutputName;
    // The work directory beside the output file, as the console names it: the output's
    // directory as typed and the directory's own name.
    Text WorkDir;
    // The directory itself, held while the run lives.
    WorkDirectory work_directory;
    // Run files created so far, also the number of the newest run. Not cut to eight bits, so
    // that no run name is ever used twice.
    int RunCount = 0;
    // The input file being sorted, padded with blanks to at least 12 characters.
    Text DisplayName;
    // How the lines of the run files and the output end: as in the existing output file,
    // else as in the first input; known once one of them was read.
    LineEnds output_line_end = LineEnds::kCrLf;
    bool output_line_end_known = false;
    // Lines read from all inputs (blank ones included) and lines written to run files.
    std::int64_t TotalInput = 0;
    std::int64_t TotalSorted = 0;
    // Every run's lines from the moment its file is written, while the run holds its files
    // whole: run n is runs_in_memory[n - 1].
    std::vector<RunLines> runs_in_memory;
    ExistingOutput output;
    ChunkShelf chunks;
    MemoryPlan plan;
    WorkerPool workers;
};

// Run number n written with at least three digits and leading zeros: 7 is "007".
FixedText<10> RunNumberText(int number);
// WorkDir, the directory separator and the run number: the run file's path.
Text RunPath(const SorterRun& run, int number);

// Makes the work directory beside the output file, on its file system: a single run then
// takes the output's name in one rename. 0, or the DOS error of the making.
int MakeWorkDir(SorterRun& run);
// Where the runs stay when the work directory could not be removed (it holds files): one line.
// Nothing when it was removed.
void RemoveWorkDir(const SorterRun& run);
