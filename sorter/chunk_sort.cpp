#include "sorter/chunk_sort.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "platform/console.h"
#include "platform/files.h"
#include "platform/runtime.h"
#include "platform/timeslice.h"
#include "sorter/chunk_order.h"
#include "sorter/line_ends.h"
#include "sorter/line_reader.h"
#include "sorter/number_text.h"
#include "sorter/run_state.h"

namespace {

constexpr std::size_t kInputBuffer = 1 << 20;
constexpr unsigned kMostChunksAtOnce = 8;

// A chunk read ahead of its turn. Reading has no effect that shows, so the next chunks are
// read while the earlier ones are still being sorted; everything that shows (the progress
// text, the run files, the messages and the stops) happens for one chunk after the other, in
// the order of the written steps.
struct PendingChunk {
    Chunk chunk;
    bool read_failed = false;  // the fill stopped at a failed read
    std::thread sorter;
};

std::vector<std::unique_ptr<PendingChunk>> FreeChunks;
std::deque<std::unique_ptr<PendingChunk>> ChunksInOrder;
unsigned ChunksMade = 0;

// A free chunk, made when none is free and fewer than the most at once exist; null when none.
std::unique_ptr<PendingChunk> TakeFreeChunk() {
    static const unsigned most =
        std::clamp(std::thread::hardware_concurrency(), 1u, kMostChunksAtOnce);
    if (FreeChunks.empty()) {
        if (ChunksMade == most) return nullptr;
        ++ChunksMade;
        // Left as it comes: every field a chunk reads is written first.
        return std::make_unique_for_overwrite<PendingChunk>();
    }
    std::unique_ptr<PendingChunk> chunk = std::move(FreeChunks.back());
    FreeChunks.pop_back();
    return chunk;
}

void WaitForSorters() {
    for (const std::unique_ptr<PendingChunk>& pending : ChunksInOrder) {
        if (pending->sorter.joinable()) pending->sorter.join();
    }
}

// Every stop waits for the sorts under way first, so that the program ends with one thread.
[[noreturn]] void Stop() {
    WaitForSorters();
    StopKeepingRuns();
}

// The runs written so far stay in the work directory; the one being filled is closed as it is.
[[noreturn]] void StopReading(DosFile* run, const Text& name) {
    ConsoleWrite(" error reading file ");
    ConsoleWriteLine(name.View());
    if (run != nullptr) DosClose(*run);
    Stop();
}

[[noreturn]] void StopWriting(const Text& run_path) {
    ConsoleWrite("Error writing ");
    ConsoleWriteLine(run_path.View());
    Stop();
}

// Fills the chunk from the input: the line held over from the chunk before, or a fresh line
// when none is, then the lines after it until 10000 are stored or the input ends. The line
// that does not fit stays in PendingLine and starts the next chunk; a held-over line that is
// empty is not carried over. Lines that fit are read straight into the chunk.
void FillChunk(LineReader& input, PendingChunk& pending) {
    Chunk& chunk = pending.chunk;
    ClearChunk(chunk);
    pending.read_failed = false;
    std::size_t length = 0;
    if (!PendingLine.empty()) {
        StoreLine(chunk, PendingLine);
        PendingLine.Clear();
    } else if (ReadTaglineLine(input, LineRoom(chunk), length) != 0) {
        pending.read_failed = true;
        return;
    } else {
        KeepLine(chunk, length);
    }
    for (;;) {
        const bool at_end = LineReaderAtEnd(input);
        if (input.error != 0) {
            pending.read_failed = true;
            return;
        }
        if (at_end) return;
        if (chunk.count == kChunkLines) {
            if (ReadTaglineLine(input, PendingLine) != 0) pending.read_failed = true;
            return;
        }
        if (ReadTaglineLine(input, LineRoom(chunk), length) != 0) {
            pending.read_failed = true;
            return;
        }
        KeepLine(chunk, length);
    }
}

// Reads chunks ahead while there is room, each sorted at once on a thread of its own.
// Returns false when the test for the end of the input failed.
bool ReadAhead(LineReader& input, bool& input_done) {
    while (!input_done) {
        const bool at_end = LineReaderAtEnd(input);
        if (input.error != 0) {
            input_done = true;
            return false;
        }
        if (at_end && PendingLine.empty()) {
            input_done = true;
            break;
        }
        std::unique_ptr<PendingChunk> pending = TakeFreeChunk();
        if (pending == nullptr) break;
        FillChunk(input, *pending);
        if (pending->read_failed) {
            input_done = true;
        } else {
            Chunk* chunk = &pending->chunk;
            pending->sorter = std::thread([chunk] { SortChunk(*chunk); });
        }
        ChunksInOrder.push_back(std::move(pending));
    }
    return true;
}

void ShowSortStatus(const std::string& prefix, int passes, int inversions) {
    ConsoleWrite("\r");
    ConsoleWrite(prefix);
    ConsoleWrite(RightAligned(passes, 5).View());
    ConsoleWrite(" ");
    ConsoleWrite(RightAligned(inversions, 5).View());
}

// The status line before each pass, and once more after the last with no inversions left.
// The pass count is shown as the eight-bit count it is.
void ShowSortPasses(const Chunk& chunk) {
    std::string prefix = "\xFE ";
    prefix += DisplayName.View();
    prefix += ":";
    prefix += RunNumberText(RunCount).View();
    prefix += "  ";
    prefix += RightAligned(chunk.count, 5).View();
    prefix += " lines   Sorting ";
    std::uint8_t passes = 0;
    for (int inversions : chunk.pass_inversions) {
        ShowSortStatus(prefix, passes, inversions);
        ++passes;
    }
    ShowSortStatus(prefix, passes, 0);
}

// A tagline holds 255 characters: the lines that held more are told, once for the file.
void ShowCutLines(long count, const Text& name) {
    if (count == 0) return;
    ConsoleWrite("\xFE ");
    ConsoleWrite(name.View());
    ConsoleWrite(": ");
    ConsoleWrite(DecimalText(count).View());
    ConsoleWriteLine(count == 1 ? " line longer than 255 characters, cut to its first 255"
                                : " lines longer than 255 characters, cut to their first 255");
}

// One chunk's turn: its run file created, written with the sorted lines and closed.
void WriteRun(PendingChunk& pending, const Text& name) {
    ++RunCount;
    const Text run_path = RunPath(RunCount);
    ConsoleWrite(DisplayName.View());
    ConsoleWrite(":");
    ConsoleWrite(RunNumberText(RunCount).View());
    ConsoleWrite("  ");
    DosFile run;
    if (DosCreate(run_path.View(), run) != 0) {
        ConsoleWrite(" error creating file ");
        ConsoleWriteLine(run_path.View());
        Stop();
    }
    if (pending.read_failed) StopReading(&run, name);
    const Chunk& chunk = pending.chunk;
    TotalInput += chunk.count;
    ConsoleWrite(RightAligned(chunk.count, 5).View());
    ConsoleWrite(" lines");
    pending.sorter.join();
    ShowSortPasses(chunk);
    // The sorted lines go out in one write; a failure is a failed write of the run.
    const auto size = static_cast<std::uint32_t>(chunk.run_bytes.size());
    if (DosWrite(run, chunk.run_bytes.data(), size) != 0) StopWriting(run_path);
    ConsoleWrite("   ");
    ConsoleWrite(RightAligned(chunk.written, 5).View());
    ConsoleWriteLine(" lines");
    TotalSorted += chunk.written;
    if (DosClose(run) != 0) StopWriting(run_path);
}

}  // namespace

void SortInputFile(const Text& name) {
    LineReader input;
    if (OpenLineReader(name.View(), input, kInputBuffer) != 0) {
        ConsoleWrite(" error opening file ");
        ConsoleWriteLine(name.View());
        ReleaseTimeSlice();
        return;
    }
    // A new output takes the line ends of its first input.
    if (!OutputLineEndKnown) {
        OutputLineEnd = FileLineEnd(name.View());
        OutputLineEndKnown = true;
    }
    bool input_done = false;
    bool end_test_failed = !ReadAhead(input, input_done);
    while (!ChunksInOrder.empty()) {
        WriteRun(*ChunksInOrder.front(), name);
        FreeChunks.push_back(std::move(ChunksInOrder.front()));
        ChunksInOrder.pop_front();
        if (!ReadAhead(input, input_done)) end_test_failed = true;
    }
    if (end_test_failed) StopReading(nullptr, name);
    ShowCutLines(input.cut_lines, name);
    CloseLineReader(input);
    ReleaseTimeSlice();
}
