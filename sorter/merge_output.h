// What the merge in memory (merge.h) and the merge of the run files (merge_files.h) share:
// the output written beside its place until it is whole, the progress count on the console,
// the closing lines and the erasing of the merged runs.
#pragma once

#include <cstdint>
#include <string>

#include "platform/files/replace_file.h"
#include "platform/files/untyped_file.h"
#include "sorter/run_state.h"
#include "sorter/run_stop.h"

// The new output and its place.
struct NewOutput {
    FileBeside beside;
    DosFile file;
};

// Stops the run, every run left in place, when there is no run at all.
RunStop CheckSomethingToSort(const SorterRun& run);
// The count shows every progress step of lines: 25000 div (n + 10) for n runs, at least 1.
int ProgressStep(int run_count);
// Adds the progress line of merged lines to progress; the console takes many steps' text at
// once.
void AddProgress(std::string& progress, std::int64_t merged);
// The output is written beside its place and takes its name when it is whole. When it cannot
// be made, nothing is merged, and every run stays.
RunStop CreateNewOutput(const SorterRun& run, NewOutput& output);
// Closes the new output (write_error: the first failed write), says how many lines were
// merged, gives it the output's name (durable first where keep_durable is set) and erases
// runs 1..run_count.
RunStop FinishNewOutput(SorterRun& run, NewOutput& output, int write_error, std::int64_t merged, bool keep_durable,
                        int run_count);
