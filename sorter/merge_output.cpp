/*
 * Brackets a merge: the check comes first, then creation of the output, the caller's loop, and the
 * finish. NewOutput carries the file and its handle from creation to finish. Failures come back as
 * a RunStop, and run files are erased only after the commit succeeds.
 */
#include "sorter/merge_output.h"

#include "platform/files/files.h"
#include "platform/terminal/console.h"
#include "sorter/number_text.h"

namespace {

// The most bytes of progress text gathered for one console write.
constexpr std::size_t kProgressBytes = 65536;

}  // namespace

RunStop CheckSomethingToSort(const SorterRun& run) {
    if (run.RunCount != 0) return GoOn();
    return StopWith(StopKind::kKeepingRuns, "nothing to sort",
                    "no input file holds a line, and " + run.OutputName.Str() + " is not there");
}

// For 10 runs this gives 25000 / 20 = 1250; from 24991 runs on the quotient is 0, and the floor of
// 1 keeps the merge loop's remainder from dividing by zero.
int ProgressStep(int run_count) { return std::max(25000 / (run_count + 10), 1); }

void AddProgress(std::string& progress, std::int64_t merged) {
    progress += "\rMerging ";
    progress += RightAligned(merged, 7).View();
    // Text short of the limit stays in progress, so the caller must write the rest after its loop.
    if (progress.size() >= kProgressBytes) {
        ConsoleWrite(progress);
        progress.clear();
    }
}

RunStop CreateNewOutput(const SorterRun& run, NewOutput& output) {
    int created = CreateFileBeside(run.OutputName.View(), output.beside);
    if (created == 0) created = HandleOfFileBeside(output.beside, output.file);
    if (created != 0) return StopKeepingRuns("cannot create ", run.OutputName.View(), created);
    return GoOn();
}

RunStop FinishNewOutput(SorterRun& run, NewOutput& output, int write_error, std::int64_t merged, bool keep_durable,
                        int run_count) {
    // The new output, not yet in the old one's place, is erased by the stop's end of the run.
    const int closing = DosClose(output.file);
    // The file is closed even after a failed write, whose error is then reported before any
    // closing error.
    if (write_error != 0 || closing != 0)
        return StopKeepingRuns("cannot write ", run.OutputName.View(), write_error != 0 ? write_error : closing);
    ConsoleWrite(StdoutIsTerminal() ? "\rMerged " : "Merged ");
    ConsoleWrite(RightAligned(merged, 7).View());
    ConsoleWriteLine(" lines");
    if (const int committed = CommitFileBeside(output.beside, keep_durable); committed != 0)
        return StopKeepingRuns("cannot write ", run.OutputName.View(), committed);
    // Indexes start at 0 and run numbers at 1.
    ParallelFor(run.workers, static_cast<std::size_t>(run_count),
                [&](std::size_t number) { DosErase(RunPath(run, static_cast<int>(number) + 1).View()); });
    return GoOn();
}
