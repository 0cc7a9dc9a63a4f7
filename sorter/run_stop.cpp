/*
 * Builds the stop for a failed file operation and carries out the end of a run: error line, work
 * directory, output lock, threads, exit.
 */
#include "sorter/run_stop.h"

#include "platform/files/dos_error_words.h"
#include "platform/process/error_line.h"
#include "platform/process/runtime.h"

RunStop StopKeepingRuns(std::string_view action, std::string_view name, int error) {
    return StopWith(StopKind::kKeepingRuns, std::string(action) + std::string(name), DosErrorWords(error).View());
}

void EndRun(SorterRun& run, const RunStop& stop) {
    if (!stop.what.empty()) ErrorLine(stop.what, stop.why);
    switch (stop.kind) {
        case StopKind::kGoOn:
        // A finished run shares this path: a directory that still holds files is kept and named,
        // not emptied.
        case StopKind::kKeepingRuns:
            // Stays when files remain in it.
            RemoveWorkDir(run);
            break;
        case StopKind::kRemovingRuns:
            RemoveWorkDirectory(run.work_directory);
            break;
        case StopKind::kNothingMade:
            break;
    }
    // The lock is let go only where this run took it; ProgramExit does not return, so this must
    // come first.
    if (run.output.locked) {
        ForgetOnEndSignal(run.output.lock.host_path);
        UnlockFile(run.output.lock);
    }
    StopWorkers(run.workers);
    ProgramExit(stop.Stops() ? 1 : 0);
}
