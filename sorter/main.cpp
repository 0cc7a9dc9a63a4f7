// VELMOR: sorts tagline files into one file without blank and duplicate lines, merging an
// existing output file in.
#include <cstdint>
#include <new>
#include <string>
#include <string_view>

#include "platform/files/dos_error_words.h"
#include "platform/files/files.h"
#include "platform/files/find.h"
#include "platform/process/command_line.h"
#include "platform/process/error_line.h"
#include "platform/process/host.h"
#include "platform/process/runtime.h"
#include "platform/terminal/console.h"
#include "platform/terminal/console_cursor.h"
#include "sorter/chunk_sort.h"
#include "sorter/chunk_spill.h"
#include "sorter/memory_plan.h"
#include "sorter/merge.h"
#include "sorter/merge_files.h"
#include "sorter/number_text.h"
#include "sorter/output_file.h"
#include "sorter/parallel.h"
#include "sorter/run_state.h"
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

// Each parameter is a search pattern. A search gives bare names: each match is named with the
// pattern's directory, so that the file sorted is the one found there.
void SortInputs(int input_count, const MemoryPlan& plan) {
    for (int parameter = 1; parameter <= input_count; ++parameter) {
        const Text pattern = Argument(parameter);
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
            if (IsOutputFile(input)) continue;
            DisplayName = input;
            if (DisplayName.size() < 12) DisplayName.Resize(12);
            if (plan.in_pieces) {
                SortInputFileInPieces(input, plan.piece_bytes, plan.chunks_at_once);
            } else {
                SortInputFile(input);
            }
        }
    }
}

// The bytes of every input that the patterns match, and of an existing output file.
std::uint64_t FileBytes(int input_count) {
    std::uint64_t bytes = 0;
    SearchRec match;
    if (FindFirst(OutputName.View(), kInputMask, match) == 0) bytes += match.size;
    for (int parameter = 1; parameter <= input_count; ++parameter) {
        for (int result = FindFirst(Argument(parameter).View(), kInputMask, match); result == 0; result = FindNext(match))
            bytes += match.size;
    }
    return bytes;
}

void ShowTotals() {
    ConsoleWrite("\xFE Total: input ");
    ConsoleWrite(DecimalText(TotalInput).View());
    ConsoleWrite(", sorted ");
    ConsoleWrite(DecimalText(TotalSorted).View());
    ConsoleWrite(", deleted ");
    ConsoleWrite(DecimalText(TotalInput - TotalSorted).View());
    ConsoleWriteLine(" lines");
}

// A single run takes the output name; more runs (or none) are merged into it.
void WriteOutputFile(OutputFileState output_file, const MemoryPlan& plan) {
    if (RunCount == 1 && output_file == OutputFileState::kTakenIn) {
        // The output file is the only run: it already holds the result.
        DosErase(RunPath(1).View());
    } else if (RunCount == 1) {
        const Text run_path = RunPath(1);
        // A failure ends with exit code 1, so that a script never takes the output as made
        // (and, say, erases the inputs); the run stays in the work directory.
        if (const int renamed = DosRename(run_path.View(), OutputName.View()); renamed != 0) {
            ErrorLine("cannot rename work file 001 to " + OutputName.Str(), DosErrorWords(renamed).View());
            StopKeepingRuns();
        }
    } else if (RunCount > 1 && output_file == OutputFileState::kLeftOutside) {
        // The merge would replace a file whose lines it cannot read.
        ErrorLine("cannot read " + OutputName.Str(), "it would be replaced by a file without its lines");
        StopKeepingRuns();
    } else {
        // The old output's lines live on only in the new one: it must be on the disk first.
        const bool durable = output_file == OutputFileState::kTakenIn;
        if (plan.in_pieces) {
            MergeRunFiles(durable, MergePieceBytes(plan, RunCount));
        } else {
            MergeRuns(durable);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    ReadCommandLine(argc, argv, kCommandLine);
    ConsoleWrite(kVersion);
    ConsoleWriteLine(" - tagline file sorter");
    if (ArgumentCount() < 2) {
        ConsoleWriteLine("");
        ConsoleWriteLine("  \xFE USAGE: VELMOR <inputfile...inputfile> <outputfile>");
        ProgramExit(0);
    }
    // A name that a text cannot hold is never cut and then used.
    for (int parameter = 1; parameter <= ArgumentCount(); ++parameter) {
        if (ArgumentWhole(parameter).size() > Text::kMax)
            EndWithError(ArgumentWhole(parameter), "name longer than 255 characters", 1);
    }
    AddExitHook(SorterExit);
    AddExitHook(StopSorterThreads);
    HideConsoleCursor();
    TotalInput = 0;
    TotalSorted = 0;
    OutputName = Argument(ArgumentCount());
    RefuseUnusableFiles(ArgumentCount() - 1);
    const MemoryPlan plan = PlanMemory(FileBytes(ArgumentCount() - 1));
    // Memory that the budget left out and the system then refused: the run ends with nothing
    // changed and nothing left behind.
    try {
        LockOutputFile();
        CheckOutputFile(plan);
        if (const int error = MakeWorkDir(); error != 0)
            EndWithError("cannot create a work directory beside " + OutputName.Str(), DosErrorWords(error).View(), 1);
        RunCount = 0;
        const OutputFileState output_file = TakeInOutputFile(plan);
        SortInputs(ArgumentCount() - 1, plan);
        ShowTotals();
        WriteOutputFile(output_file, plan);
    } catch (const std::bad_alloc&) {
        const Text budget = DecimalText(static_cast<std::int64_t>(plan.budget >> 20));
        StopRemovingRuns("out of memory",
                         "the system refused memory within the budget of " + budget.Str() + " MiB (QUILO_MEMORY sets it)");
    }
    // Stays when files remain in it.
    RemoveWorkDir();
    ProgramExit(0);
}
