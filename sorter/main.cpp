// VELMOR: sorts tagline files into one file without blank and duplicate lines, merging an
// existing output file in.
#include <cstdint>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/dos_error_words.h"
#include "platform/files/files.h"
#include "platform/files/find.h"
#include "platform/process/command_line.h"
#include "platform/process/error_line.h"
#include "platform/process/runtime.h"
#include "platform/terminal/console.h"
#include "platform/terminal/console_cursor.h"
#include "sorter/chunk_report.h"
#include "sorter/chunk_sort.h"
#include "sorter/chunk_spill.h"
#include "sorter/merge.h"
#include "sorter/merge_files.h"
#include "sorter/number_text.h"
#include "sorter/output_file.h"
#include "sorter/run_memory.h"
#include "sorter/run_state.h"
#include "sorter/run_stop.h"
#include "sorter/unusable_files.h"

namespace {

constexpr const char* kVersion = "VELMOR V1.0";
constexpr CommandLineForm kCommandLine = {
    "velmor",
    "Usage: velmor [--] INPUT... OUTPUT",
    "Sorts the tagline files INPUT (names or wildcards, with or without a directory) into\n"
    "OUTPUT without blank and duplicate lines; the lines OUTPUT already holds are merged in.\n"
    "\n"
    "  -h, --help   show this text\n"
    "  --version    show the version\n"
    "  --           the names that follow begin with \"-\"\n"
    "\n"
    "See velmor(1).",
    OperandForm::kFileNames,
};

// Hidden and read-only files are inputs; system files and directories are not.
constexpr std::uint8_t kInputMask = kAttrReadOnly | kAttrHidden | kAttrArchive;

// Runs at every end of the program once the cursor is hidden, error stops included.
void SorterExit() {
    ShowConsoleCursor();
}

// The directory part of a pattern, with its separator; empty for a pattern of the current
// directory.
std::string_view PatternDirectory(std::string_view pattern) {
    std::size_t end = pattern.find_last_of("\\/:");
    return end == std::string_view::npos ? std::string_view() : pattern.substr(0, end + 1);
}

RunStop SortInput(SorterRun& run, const Text& input) {
    run.DisplayName = input;
    if (run.DisplayName.size() < 12) run.DisplayName.Resize(12);
    if (run.plan.in_pieces) return SortInputFileInPieces(run, input);
    return SortInputFile(run, input);
}

// Each parameter is a search pattern. A search gives bare names: each match is named with the
// pattern's directory, so that the file sorted is the one found there.
RunStop SortInputs(SorterRun& run) {
    for (const Text& pattern : run.inputs) {
        const std::string_view directory = PatternDirectory(pattern.View());
        SearchRec match;
        int result = FindFirst(pattern.View(), kInputMask, match);
        // A name without wildcards is a file the user means: that it is not there is told, and
        // the run goes on with the others.
        if (result != 0 && pattern.View().find_first_of("*?") == std::string_view::npos)
            ErrorLine(pattern.View(), DosErrorWords(result == kDosPathNotFound ? result : kDosFileNotFound).View());
        for (; result == 0; result = FindNext(match)) {
            std::string path = std::string(directory) + std::string(match.name.View());
            if (path.size() > Text::kMax) {
                ConsoleWrite("\xFE Skipping: ");
                ConsoleWrite(path);
                ConsoleWriteLine(" (its path would be longer than 255 characters)");
                continue;
            }
            const Text input(path);
            // The output file is never an input of its own run, whatever its name here.
            if (IsOutputFile(run, input)) continue;
            TRY(SortInput(run, input));
        }
    }
    return GoOn();
}

// The bytes of every input that the patterns match, and of an existing output file.
std::uint64_t FileBytes(const SorterRun& run) {
    std::uint64_t bytes = 0;
    SearchRec match;
    if (FindFirst(run.OutputName.View(), kInputMask, match) == 0) bytes += match.size;
    for (const Text& pattern : run.inputs) {
        for (int result = FindFirst(pattern.View(), kInputMask, match); result == 0; result = FindNext(match))
            bytes += match.size;
    }
    return bytes;
}

void ShowTotals(const SorterRun& run) {
    ConsoleWrite("\xFE Total: input ");
    ConsoleWrite(DecimalText(run.TotalInput).View());
    ConsoleWrite(", sorted ");
    ConsoleWrite(DecimalText(run.TotalSorted).View());
    ConsoleWrite(", deleted ");
    ConsoleWrite(DecimalText(run.TotalInput - run.TotalSorted).View());
    ConsoleWriteLine(" lines");
}

// A single run takes the output name; more runs (or none) are merged into it.
RunStop WriteOutputFile(SorterRun& run, OutputFileState output_file) {
    if (run.RunCount == 1 && output_file == OutputFileState::kTakenIn) {
        // The output file is the only run: it already holds the result.
        DosErase(RunPath(run, 1).View());
        return GoOn();
    }
    if (run.RunCount == 1) {
        // A failure ends with exit code 1, so that a script never takes the output as made
        // (and, say, erases the inputs); the run stays in the work directory.
        if (const int renamed = DosRename(RunPath(run, 1).View(), run.OutputName.View()); renamed != 0)
            return StopKeepingRuns("cannot rename work file 001 to ", run.OutputName.View(), renamed);
        return GoOn();
    }
    if (run.RunCount > 1 && output_file == OutputFileState::kLeftOutside) {
        // The merge would replace a file whose lines it cannot read.
        return StopWith(StopKind::kKeepingRuns, "cannot read " + run.OutputName.Str(),
                        "it would be replaced by a file without its lines");
    }
    // The old output's lines live on only in the new one: it must be on the disk first.
    const bool durable = output_file == OutputFileState::kTakenIn;
    return run.plan.in_pieces ? MergeRunFiles(run, durable) : MergeRuns(run, durable);
}

// The run from the lock of the output file to the output written.
RunStop SortAndMerge(SorterRun& run) {
    TRY(LockOutputFile(run));
    TRY(CheckOutputFile(run));
    if (const int error = MakeWorkDir(run); error != 0)
        return StopWith(StopKind::kNothingMade, "cannot create a work directory beside " + run.OutputName.Str(),
                        DosErrorWords(error).View());
    run.RunCount = 0;
    const OutputFileState output_file = TakeInOutputFile(run);
    TRY(SortInputs(run));
    ReleaseChunks(run.chunks);
    ShowTotals(run);
    return WriteOutputFile(run, output_file);
}

// Memory that the budget left out and the system then refused: the run ends with nothing
// changed and nothing left behind.
RunStop SortWithinMemory(SorterRun& run) {
    try {
        return SortAndMerge(run);
    } catch (const std::bad_alloc&) {
        const Text budget = DecimalText(static_cast<std::int64_t>(run.plan.budget >> 20));
        return StopWith(StopKind::kRemovingRuns, "out of memory",
                        "the system refused memory within the budget of " + budget.Str() + " MiB (QUILO_MEMORY sets it)");
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments = ReadCommandLine(argc, argv, kCommandLine);
    ConsoleWrite(kVersion);
    ConsoleWriteLine(" - tagline file sorter");
    if (arguments.size() < 2) {
        ConsoleWriteLine("");
        ConsoleWriteLine("  \xFE USAGE: VELMOR <inputfile...inputfile> <outputfile>");
        ProgramExit(0);
    }
    // A name that a text cannot hold is never cut and then used.
    for (const std::string& argument : arguments)
        if (argument.size() > Text::kMax) EndWithError(argument, "name longer than 255 characters", 1);
    AddExitHook(SorterExit);
    HideConsoleCursor();
    SorterRun run;
    run.inputs.assign(arguments.begin(), arguments.end() - 1);
    run.OutputName = Text(arguments.back());
    RunStop stop = RefuseUnusableFiles(run);
    if (!stop.Stops()) stop = PlanMemory(run, FileBytes(run));
    if (!stop.Stops()) stop = SortWithinMemory(run);
    EndRun(run, stop);
}
