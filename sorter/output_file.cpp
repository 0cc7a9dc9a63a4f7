#include "sorter/output_file.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/files/backup_name.h"
#include "platform/files/dos_error_words.h"
#include "platform/files/file_identity.h"
#include "platform/files/file_lock.h"
#include "platform/files/files.h"
#include "platform/files/text_file.h"
#include "platform/files/work_directory.h"
#include "platform/terminal/console.h"
#include "sorter/line_reader.h"
#include "sorter/number_text.h"
#include "sorter/run_lines.h"
#include "sorter/run_state.h"
#include "sorter/tagline_file.h"

namespace {

// The checks of an existing output file, held whole or read in pieces.
RunStop CheckOutputLines(SorterRun& run, bool goes_on_after_mark, std::int64_t first_long_line, LineEnds form) {
    if (goes_on_after_mark)
        return StopWith(StopKind::kNothingMade, run.OutputName.View(),
                        "goes on after an end-of-file mark (1Ah); it is left as it is");
    if (first_long_line != 0) {
        // A tagline holds 255 characters: merged in, the line would lose the rest.
        return StopWith(StopKind::kNothingMade, run.OutputName.View(),
                        "line " + DecimalText(first_long_line).Str() + " is longer than 255 characters; it is left as it is");
    }
    // The output keeps the line ends it has.
    run.output_line_end = form;
    run.output_line_end_known = true;
    return GoOn();
}

// Run 001 is the output file's lines as they stand, in its own order.
void KeepAsFirstRun(SorterRun& run, TaglineFile& file) {
    RunLines first;
    first.in_order = false;
    const std::size_t count = file.lines.size();
    first.starts.resize(count);
    first.lengths.resize(count);
    // Its lines are checked for length already: each holds at most 255 characters.
    const std::size_t parts = std::min<std::size_t>(std::max<std::size_t>(count / 65536, 1),
                                                    static_cast<std::size_t>(WorkerCount(run.workers)) * 4);
    ParallelFor(run.workers, parts, [&](std::size_t part) {
        for (std::size_t line = count * part / parts; line < count * (part + 1) / parts; ++line) {
            first.starts[line] = file.lines[line].start;
            first.lengths[line] = static_cast<std::uint8_t>(file.lines[line].length);
        }
    });
    first.bytes = std::make_shared<const ByteBuffer>(std::move(file.bytes));
    ReleaseTaglineFile(file);
    run.runs_in_memory.push_back(std::move(first));
}

}  // namespace

RunStop LockOutputFile(SorterRun& run) {
    FileLock& lock = run.output.lock;
    const int locked = LockFileBeside(run.OutputName.View(), lock);
    if (locked == kDosOk) {
        run.output.locked = true;
        // A run that a signal ends leaves no lock file behind either.
        RemoveOnEndSignal(lock.host_path);
        return GoOn();
    }
    // Another run's, or a lock file planted by another user: nothing is sorted.
    if (locked == kDosLockTimeout || locked == kDosLockRefused)
        return StopWith(StopKind::kNothingMade, lock.host_path,
                        locked == kDosLockTimeout ? "another run held it longer than QUILO_LOCK_WAIT allows; nothing was sorted"
                                                  : "a link or another user's lock file, not taken; nothing was sorted");
    // No lock file can be made where the output file cannot be written either.
    return GoOn();
}

RunStop CheckOutputFile(SorterRun& run) {
    std::uint8_t attributes = 0;
    if (DosGetAttributes(run.OutputName.View(), attributes) != 0 || (attributes & kAttrDirectory) != 0) return GoOn();
    // A file that cannot be read can be neither merged nor replaced by a result without its
    // lines. Read in pieces, nothing of it is held.
    if (run.plan.in_pieces) {
        FileLineFacts facts;
        if (const int error = ReadLineFacts(run.OutputName.View(), run.plan.piece_bytes, facts); error != 0)
            return StopWith(StopKind::kNothingMade, "cannot read " + run.OutputName.Str(), DosErrorWords(error).View());
        return CheckOutputLines(run, facts.goes_on_after_mark, facts.first_long_line, facts.form);
    }
    TaglineFile& file = run.output.file;
    if (const int error = ReadTaglineFile(run.workers, run.OutputName.View(), file); error != 0)
        return StopWith(StopKind::kNothingMade, "cannot read " + run.OutputName.Str(), DosErrorWords(error).View());
    return CheckOutputLines(run, file.goes_on_after_mark, file.first_long_line, file.form);
}

OutputFileState TakeInOutputFile(SorterRun& run) {
    std::uint8_t attributes = 0;
    if (DosGetAttributes(run.OutputName.View(), attributes) != 0 || (attributes & kAttrDirectory) != 0)
        return OutputFileState::kNone;
    run.output.known = DosFileIdentity(run.OutputName.View(), run.output.identity) == 0;
    run.RunCount = 1;
    // The file stays under its name until the new output replaces it whole, so that at every
    // moment the name holds the old file or the new one.
    if (DosKeepBackup(run.OutputName.View(), RunPath(run, 1).View()) != 0) {
        DosErase(RunPath(run, 1).View());
        ReleaseTaglineFile(run.output.file);
        run.RunCount = 0;
        return OutputFileState::kLeftOutside;
    }
    // Read in pieces, run 001 is read from its file by the merge.
    if (!run.plan.in_pieces) KeepAsFirstRun(run, run.output.file);
    ConsoleWrite(run.OutputName.View());
    ConsoleWrite(":");
    ConsoleWrite(RunNumberText(1).View());
    ConsoleWriteLine("  ");
    return OutputFileState::kTakenIn;
}

bool IsOutputFile(const SorterRun& run, const Text& name) {
    FileIdentity identity;
    return run.output.known && DosFileIdentity(name.View(), identity) == 0 && identity == run.output.identity;
}
