#include "sorter/chunk_report.h"

#include <memory>
#include <string>

#include "platform/files/untyped_file.h"
#include "platform/files/work_directory.h"
#include "platform/terminal/console.h"
#include "sorter/number_text.h"
#include "sorter/run_state.h"

namespace {

// A pipe or a file gets only the line as it stands at its end; a terminal sees it grow, each
// state written over the one before.
enum class Meter { kShown, kFinalLinesOnly };

void ShowSortStatus(Meter meter, const std::string& prefix, int passes, int inversions) {
    if (meter == Meter::kShown) ConsoleWrite("\r");
    ConsoleWrite(prefix);
    ConsoleWrite(RightAligned(passes, 5).View());
    ConsoleWrite(" ");
    ConsoleWrite(RightAligned(inversions, 5).View());
}

// The status line before each pass, and once more after the last with no inversions left.
// The pass count is shown as the eight-bit count it is.
void ShowSortPasses(const SorterRun& run, Meter meter, int count, const std::vector<int>& pass_inversions) {
    std::string prefix = "\xFE ";
    prefix += run.DisplayName.View();
    prefix += ":";
    prefix += RunNumberText(run.RunCount).View();
    prefix += "  ";
    prefix += RightAligned(count, 5).View();
    prefix += " lines   Sorting ";
    std::uint8_t passes = 0;
    for (int inversions : pass_inversions) {
        if (meter == Meter::kShown) ShowSortStatus(meter, prefix, passes, inversions);
        ++passes;
    }
    ShowSortStatus(meter, prefix, passes, 0);
}

}  // namespace

// The first record not lent, a new one where all are; its return needs no memory.
ChunkOnLoan::ChunkOnLoan(ChunkShelf& from) : shelf(from) {
    std::lock_guard<std::mutex> guard(shelf.lock);
    while (record < shelf.lent.size() && shelf.lent[record] != 0) ++record;
    if (record == shelf.lent.size()) {
        shelf.records.push_back(std::make_unique_for_overwrite<Chunk>());
        shelf.lent.push_back(0);
    }
    shelf.lent[record] = 1;
    chunk = shelf.records[record].get();
}

ChunkOnLoan::~ChunkOnLoan() {
    std::lock_guard<std::mutex> guard(shelf.lock);
    shelf.lent[record] = 0;
}

void ReleaseChunks(ChunkShelf& shelf) {
    std::lock_guard<std::mutex> guard(shelf.lock);
    shelf.records.clear();
    shelf.lent.clear();
}

void WriteRunFile(const WorkDirectory& work_directory, const Chunk& chunk, int run_number, ChunkResult& result) {
    DosFile file;
    result.create_error = CreateWorkFile(work_directory, RunNumberText(run_number).View(), file);
    if (result.create_error != 0) return;
    result.write_error = DosWrite(file, chunk.run_bytes, static_cast<std::uint32_t>(chunk.run_size));
    const int closing = DosClose(file);
    if (result.write_error == 0) result.write_error = closing;
}

RunStop ShowChunk(SorterRun& run, int count, const ChunkResult& result) {
    ++run.RunCount;
    const Meter meter = StdoutIsTerminal() ? Meter::kShown : Meter::kFinalLinesOnly;
    if (meter == Meter::kShown) {
        ConsoleWrite(run.DisplayName.View());
        ConsoleWrite(":");
        ConsoleWrite(RunNumberText(run.RunCount).View());
        ConsoleWrite("  ");
    }
    // The work directory is named on the line that says the runs stay in it.
    if (result.create_error != 0)
        return StopKeepingRuns("cannot create work file ", RunNumberText(run.RunCount).View(), result.create_error);
    run.TotalInput += count;
    if (meter == Meter::kShown) {
        ConsoleWrite(RightAligned(count, 5).View());
        ConsoleWrite(" lines");
    }
    ShowSortPasses(run, meter, count, result.pass_inversions);
    if (result.write_error != 0)
        return StopKeepingRuns("cannot write work file ", RunNumberText(run.RunCount).View(), result.write_error);
    ConsoleWrite("   ");
    ConsoleWrite(RightAligned(result.written, 5).View());
    ConsoleWriteLine(" lines");
    run.TotalSorted += result.written;
    return GoOn();
}

void ShowCutLines(std::int64_t count, const Text& name) {
    if (count == 0) return;
    ConsoleWrite("\xFE ");
    ConsoleWrite(name.View());
    ConsoleWrite(": ");
    ConsoleWrite(DecimalText(count).View());
    ConsoleWriteLine(count == 1 ? " line longer than 255 characters, cut to its first 255"
                                : " lines longer than 255 characters, cut to their first 255");
}

