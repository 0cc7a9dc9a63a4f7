#include "sorter/chunk_sort.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/dos_error_words.h"
#include "platform/error_line.h"
#include "platform/files.h"
#include "platform/timeslice.h"
#include "platform/untyped_file.h"
#include "sorter/chunk_order.h"
#include "sorter/number_text.h"
#include "sorter/parallel.h"
#include "sorter/run_lines.h"
#include "sorter/run_state.h"
#include "sorter/tagline_file.h"

std::vector<RunLines> RunsInMemory;

namespace {

// One chunk of the input: lines first .. first + count - 1, whose bytes in the file read
// (their line ends included) are those from text_start to text_end.
struct ChunkPlace {
    std::size_t first = 0;
    int count = 0;
    std::uint64_t text_start = 0;
    std::uint64_t text_end = 0;
};

// What the sort of one chunk leaves for its turn on the console, in the order of the chunks.
struct ChunkResult {
    std::vector<int> pass_inversions;
    int written = 0;
    int create_error = 0;
    int write_error = 0;  // the write or the closing of the run file
};

// The chunks by the chunk rule: at most 10000 lines each; the line after a full chunk is held
// over and starts the next one, except that an empty held-over line is dropped (the next
// chunk reads a fresh line in its place, and the empty one counts nowhere).
std::vector<ChunkPlace> CutIntoChunks(const TaglineFile& input) {
    std::vector<ChunkPlace> chunks;
    const std::size_t lines = input.lines.size();
    std::size_t next = 0;
    while (next < lines) {
        const std::size_t count = std::min<std::size_t>(kChunkLines, lines - next);
        chunks.push_back({next, static_cast<int>(count)});
        next += count;
        if (next < lines && input.lines[next].length == 0) ++next;
    }
    for (std::size_t chunk = 0; chunk < chunks.size(); ++chunk) {
        chunks[chunk].text_start = input.lines[chunks[chunk].first].start;
        chunks[chunk].text_end = chunk + 1 < chunks.size() ? input.lines[chunks[chunk + 1].first].start : input.end;
    }
    return chunks;
}

// Each thread sorts its chunks in a record of its own.
Chunk& ThreadChunk() {
    thread_local std::unique_ptr<Chunk> chunk = std::make_unique_for_overwrite<Chunk>();
    return *chunk;
}

// Sorts one chunk, cleaning its lines where they stand in the file read, and writes its run
// file. The run's lines are kept in the chunk's own bytes of the file, which the chunk alone
// reads; a run that would not fit there (its line ends longer than the file's) gets memory of
// its own.
void SortOneChunk(const std::shared_ptr<ByteBuffer>& file_bytes, const TaglineFile& input, const ChunkPlace& place,
                  int run_number, ChunkResult& result, RunLines& run) {
    Chunk& chunk = ThreadChunk();
    ClearChunk(chunk);
    char* bytes = file_bytes->data();
    for (std::size_t line = place.first; line < place.first + place.count; ++line) {
        const LineSpan& span = input.lines[line];
        KeepLine(chunk, bytes + span.start, std::min<std::uint64_t>(span.length, kLineLength));
    }
    SortChunk(chunk);
    result.pass_inversions = chunk.pass_inversions;
    result.written = chunk.written;
    std::shared_ptr<ByteBuffer> kept_in = file_bytes;
    std::uint64_t run_start = place.text_start;
    if (chunk.run_size > place.text_end - place.text_start) {
        kept_in = std::make_shared<ByteBuffer>();
        kept_in->Resize(chunk.run_size);
        run_start = 0;
    }
    std::memcpy(kept_in->data() + run_start, chunk.run_bytes, chunk.run_size);
    run.bytes = kept_in;
    run.starts.resize(chunk.run_starts.size());
    for (std::size_t index = 0; index < chunk.run_starts.size(); ++index) {
        run.starts[index] = run_start + chunk.run_starts[index];
    }
    run.lengths = chunk.run_lengths;
    DosFile file;
    result.create_error = CreateWorkFile(WorkDirHeld, RunNumberText(run_number).View(), file);
    if (result.create_error != 0) return;
    result.write_error = DosWrite(file, chunk.run_bytes, static_cast<std::uint32_t>(chunk.run_size));
    const int closing = DosClose(file);
    if (result.write_error == 0) result.write_error = closing;
}

[[noreturn]] void StopWith(const char* action, std::string_view name, int error) {
    ErrorLine(std::string(action) + std::string(name), DosErrorWords(error).View());
    StopKeepingRuns();
}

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
void ShowSortPasses(Meter meter, int count, const std::vector<int>& pass_inversions) {
    std::string prefix = "\xFE ";
    prefix += DisplayName.View();
    prefix += ":";
    prefix += RunNumberText(RunCount).View();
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

// One chunk's turn on the console, in the order of the chunks; a run file that could not be
// made or written stops the program there.
void ShowChunk(const ChunkPlace& place, const ChunkResult& result) {
    ++RunCount;
    const Meter meter = StdoutIsTerminal() ? Meter::kShown : Meter::kFinalLinesOnly;
    if (meter == Meter::kShown) {
        ConsoleWrite(DisplayName.View());
        ConsoleWrite(":");
        ConsoleWrite(RunNumberText(RunCount).View());
        ConsoleWrite("  ");
    }
    // The work directory is named on the line that says the runs stay in it.
    if (result.create_error != 0)
        StopWith("cannot create work file ", RunNumberText(RunCount).View(), result.create_error);
    TotalInput += place.count;
    if (meter == Meter::kShown) {
        ConsoleWrite(RightAligned(place.count, 5).View());
        ConsoleWrite(" lines");
    }
    ShowSortPasses(meter, place.count, result.pass_inversions);
    if (result.write_error != 0)
        StopWith("cannot write work file ", RunNumberText(RunCount).View(), result.write_error);
    ConsoleWrite("   ");
    ConsoleWrite(RightAligned(result.written, 5).View());
    ConsoleWriteLine(" lines");
    TotalSorted += result.written;
}

// A tagline holds 255 characters: the lines that held more are told, once for the file.
void ShowCutLines(std::int64_t count, const Text& name) {
    if (count == 0) return;
    ConsoleWrite("\xFE ");
    ConsoleWrite(name.View());
    ConsoleWrite(": ");
    ConsoleWrite(DecimalText(count).View());
    ConsoleWriteLine(count == 1 ? " line longer than 255 characters, cut to its first 255"
                                : " lines longer than 255 characters, cut to their first 255");
}

}  // namespace

void SortInputFile(const Text& name) {
    TaglineFile input;
    const int error = ReadTaglineFile(name.View(), input);
    if (error == kDosReadFault) StopWith("cannot read ", name.View(), error);
    if (error != 0) {
        ConsoleWrite(" error opening file ");
        ConsoleWriteLine(name.View());
        ReleaseTimeSlice();
        return;
    }
    // A new output takes the line ends of its first input.
    if (!OutputLineEndKnown) {
        OutputLineEnd = input.form;
        OutputLineEndKnown = true;
    }
    const std::vector<ChunkPlace> chunks = CutIntoChunks(input);
    const auto file_bytes = std::make_shared<ByteBuffer>(std::move(input.bytes));
    std::vector<ChunkResult> results(chunks.size());
    const std::size_t first_run = RunsInMemory.size();
    RunsInMemory.resize(first_run + chunks.size());
    const int run_before = RunCount;
    ParallelFor(chunks.size(), [&](std::size_t chunk) {
        SortOneChunk(file_bytes, input, chunks[chunk], run_before + static_cast<int>(chunk) + 1, results[chunk],
                     RunsInMemory[first_run + chunk]);
    });
    ReleaseTaglineFile(input);
    for (std::size_t chunk = 0; chunk < chunks.size(); ++chunk) ShowChunk(chunks[chunk], results[chunk]);
    ShowCutLines(input.long_lines, name);
    ReleaseTimeSlice();
}
