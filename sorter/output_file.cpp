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
#include "platform/process/error_line.h"
#include "platform/process/runtime.h"
#include "platform/terminal/console.h"
#include "sorter/line_reader.h"
#include "sorter/number_text.h"
#include "sorter/parallel.h"
#include "sorter/run_lines.h"
#include "sorter/run_state.h"
#include "sorter/tagline_file.h"

namespace {

FileLock OutputLock;
// The existing output file as CheckOutputFile read it.
TaglineFile OutputFile;
bool OutputKnown = false;
FileIdentity OutputIdentity;

void ReleaseOutputLock() {
    ForgetOnEndSignal(OutputLock.host_path);
    UnlockFile(OutputLock);
}

}  // namespace

void LockOutputFile() {
    const int locked = LockFileBeside(OutputName.View(), OutputLock);
    if (locked == kDosOk) {
        AddExitHook(ReleaseOutputLock);
        // A run that a signal ends leaves no lock file behind either.
        RemoveOnEndSignal(OutputLock.host_path);
        return;
    }
    // Another run's, or a lock file planted by another user: nothing is sorted.
    if (locked == kDosLockTimeout || locked == kDosLockRefused)
        EndWithError(OutputLock.host_path,
                     locked == kDosLockTimeout ? "another run held it longer than QUILO_LOCK_WAIT allows; nothing was sorted"
                                               : "a link or another user's lock file, not taken; nothing was sorted",
                     1);
    // No lock file can be made where the output file cannot be written either.
}

// The same facts of a file read in pieces: nothing of it is held.
void CheckOutputFileInPieces(const MemoryPlan& plan) {
    FileLineFacts facts;
    if (const int error = ReadLineFacts(OutputName.View(), plan.piece_bytes, facts); error != 0)
        EndWithError("cannot read " + OutputName.Str(), DosErrorWords(error).View(), 1);
    if (facts.goes_on_after_mark)
        EndWithError(OutputName.View(), "goes on after an end-of-file mark (1Ah); it is left as it is", 1);
    if (facts.first_long_line != 0) {
        EndWithError(OutputName.View(), "line " + DecimalText(facts.first_long_line).Str() +
                                            " is longer than 255 characters; it is left as it is",
                     1);
    }
    OutputLineEnd = facts.form;
    OutputLineEndKnown = true;
}

void CheckOutputFile(const MemoryPlan& plan) {
    std::uint8_t attributes = 0;
    if (DosGetAttributes(OutputName.View(), attributes) != 0 ||
        (attributes & kAttrDirectory) != 0) {
        return;
    }
    if (plan.in_pieces) {
        CheckOutputFileInPieces(plan);
        return;
    }
    // A file that cannot be read can be neither merged nor replaced by a result without its
    // lines.
    if (const int error = ReadTaglineFile(OutputName.View(), OutputFile); error != 0)
        EndWithError("cannot read " + OutputName.Str(), DosErrorWords(error).View(), 1);
    if (OutputFile.goes_on_after_mark)
        EndWithError(OutputName.View(), "goes on after an end-of-file mark (1Ah); it is left as it is", 1);
    if (OutputFile.first_long_line != 0) {
        // A tagline holds 255 characters: merged in, the line would lose the rest.
        EndWithError(OutputName.View(), "line " + DecimalText(OutputFile.first_long_line).Str() +
                                            " is longer than 255 characters; it is left as it is",
                     1);
    }
    // The output keeps the line ends it has.
    OutputLineEnd = OutputFile.form;
    OutputLineEndKnown = true;
}

// Run 001 is the output file's lines as they stand, in its own order.
void KeepAsFirstRun(TaglineFile& file) {
    RunLines run;
    run.in_order = false;
    const std::size_t count = file.lines.size();
    run.starts.resize(count);
    run.lengths.resize(count);
    // Its lines are checked for length already: each holds at most 255 characters.
    const std::size_t parts = std::min<std::size_t>(std::max<std::size_t>(count / 65536, 1),
                                                    static_cast<std::size_t>(SorterThreadCount()) * 4);
    ParallelFor(parts, [&](std::size_t part) {
        for (std::size_t line = count * part / parts; line < count * (part + 1) / parts; ++line) {
            run.starts[line] = file.lines[line].start;
            run.lengths[line] = static_cast<std::uint8_t>(file.lines[line].length);
        }
    });
    run.bytes = std::make_shared<const ByteBuffer>(std::move(file.bytes));
    ReleaseTaglineFile(file);
    RunsInMemory.push_back(std::move(run));
}

OutputFileState TakeInOutputFile(const MemoryPlan& plan) {
    std::uint8_t attributes = 0;
    if (DosGetAttributes(OutputName.View(), attributes) != 0 ||
        (attributes & kAttrDirectory) != 0) {
        return OutputFileState::kNone;
    }
    OutputKnown = DosFileIdentity(OutputName.View(), OutputIdentity) == 0;
    RunCount = 1;
    // The file stays under its name until the new output replaces it whole, so that at every
    // moment the name holds the old file or the new one.
    if (DosKeepBackup(OutputName.View(), RunPath(1).View()) != 0) {
        DosErase(RunPath(1).View());
        ReleaseTaglineFile(OutputFile);
        RunCount = 0;
        return OutputFileState::kLeftOutside;
    }
    // Read in pieces, run 001 is read from its file by the merge.
    if (!plan.in_pieces) KeepAsFirstRun(OutputFile);
    ConsoleWrite(OutputName.View());
    ConsoleWrite(":");
    ConsoleWrite(RunNumberText(1).View());
    ConsoleWriteLine("  ");
    return OutputFileState::kTakenIn;
}

bool IsOutputFile(const Text& name) {
    FileIdentity identity;
    return OutputKnown && DosFileIdentity(name.View(), identity) == 0 &&
           identity == OutputIdentity;
}
