#include "sorter/chunk_sort.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <memory>
#include <thread>
#include <vector>

#include "platform/console.h"
#include "platform/files.h"
#include "platform/runtime.h"
#include "platform/timeslice.h"
#include "sorter/chunk_order.h"
#include "sorter/line_reader.h"
#include "sorter/number_text.h"
#include "sorter/run_state.h"

namespace {

constexpr std::size_t kInputBuffer = 1 << 20;
constexpr std::size_t kRunBuffer = 65536;
constexpr unsigned kMostChunksAtOnce = 4;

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
std::deque<PendingChunk*> ChunksInOrder;

void WaitForSorters() {
    for (PendingChunk* pending : ChunksInOrder) {
        if (pending->sorter.joinable()) pending->sorter.join();
    }
}

// Every stop waits for the sorts under way first, so that the program ends with one thread.
[[noreturn]] void Stop() {
    WaitForSorters();
    ProgramExit(1);
}

// The runs written so far stay in the work directory; the one being filled is closed as it is.
[[noreturn]] void StopReading(TextFile* run, const Text& name) {
    ConsoleWrite(" error reading file ");
    ConsoleWriteLine(name.View());
    if (run != nullptr) TextClose(*run);
    Stop();
}

[[noreturn]] void StopWriting(const Text& run_path) {
    ConsoleWrite("Error writing ");
    ConsoleWriteLine(run_path.View());
    Stop();
}

// Fills the chunk from the input: the line held over from the chunk before, or a fresh line
// when none is, then the lines after it until 10000 are stored or the input ends. The line
// that does not fit stays in PendingLine and starts the next chunk. A held-over line that is
// empty is not carried over.
void FillChunk(LineReader& input, PendingChunk& pending) {
    Chunk& chunk = pending.chunk;
    ClearChunk(chunk);
    pending.read_failed = false;
    if (PendingLine.empty() && ReadTaglineLine(input, PendingLine) != 0) {
        pending.read_failed = true;
        return;
    }
    while (chunk.count < kChunkLines) {
        StoreLine(chunk, PendingLine);
        PendingLine.Clear();
        const bool at_end = LineReaderAtEnd(input);
        if (input.error != 0) {
            pending.read_failed = true;
            return;
        }
        if (at_end) break;
        if (ReadTaglineLine(input, PendingLine) != 0) {
            pending.read_failed = true;
            return;
        }
    }
}

// Reads chunks ahead while there is room, each sorted at once on a thread of its own.
// Returns false when the test for the end of the input failed.
bool ReadAhead(LineReader& input, bool& input_done) {
    while (!input_done && !FreeChunks.empty()) {
        const bool at_end = LineReaderAtEnd(input);
        if (input.error != 0) {
            input_done = true;
            return false;
        }
        if (at_end && PendingLine.empty()) {
            input_done = true;
            break;
        }
        PendingChunk* pending = FreeChunks.back().release();
        FreeChunks.pop_back();
        FillChunk(input, *pending);
        if (pending->read_failed) {
            input_done = true;
        } else {
            pending->sorter = std::thread([pending] { SortChunk(pending->chunk); });
        }
        ChunksInOrder.push_back(pending);
    }
    return true;
}

void ShowSortStatus(const FixedText<79>& prefix, int passes, int inversions) {
    ConsoleWrite("\r");
    ConsoleWrite(prefix.View());
    ConsoleWrite(RightAligned(passes, 5).View());
    ConsoleWrite(" ");
    ConsoleWrite(RightAligned(inversions, 5).View());
}

// The status line before each pass, and once more after the last with no inversions left.
// The pass count is shown as the eight-bit count it is.
void ShowSortPasses(const Chunk& chunk) {
    FixedText<79> prefix = "\xFE ";
    // The view is cut to the field's size, which the compiler cannot tell from its length.
    prefix += DisplayName.View().substr(0, FixedText<12>::kMax);
    prefix += ":";
    prefix += RunNumberText(RunCount);
    prefix += "  ";
    prefix += RightAligned(chunk.count, 5);
    prefix += " lines   Sorting ";
    std::uint8_t passes = 0;
    for (int inversions : chunk.pass_inversions) {
        ShowSortStatus(prefix, passes, inversions);
        ++passes;
    }
    ShowSortStatus(prefix, passes, 0);
}

// One chunk's turn: its run file created, written with the sorted lines and closed.
void WriteRun(PendingChunk& pending, const Text& name) {
    ++RunCount;
    const Text run_path = RunPath(RunCount);
    ConsoleWrite(DisplayName.View());
    ConsoleWrite(":");
    ConsoleWrite(RunNumberText(RunCount).View());
    ConsoleWrite("  ");
    TextFile run;
    if (TextCreate(run_path.View(), run, kRunBuffer) != 0) {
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
    int written = 0;
    for (int slot = 1; slot <= chunk.count; ++slot) {
        std::string_view text = SlotText(chunk, slot);
        if (!text.empty()) {
            TextWriteLine(run, text);
            ++written;
        }
        if (run.error != 0) StopWriting(run_path);
    }
    ConsoleWrite("   ");
    ConsoleWrite(RightAligned(written, 5).View());
    ConsoleWriteLine(" lines");
    TotalSorted += written;
    // The buffer's last part reaches the disk only here; a failure is a failed write.
    if (TextClose(run) != 0) StopWriting(run_path);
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
    if (FreeChunks.empty() && ChunksInOrder.empty()) {
        const unsigned chunks = std::clamp(std::thread::hardware_concurrency(), 1u, kMostChunksAtOnce);
        for (unsigned n = 0; n < chunks; ++n) FreeChunks.push_back(std::make_unique<PendingChunk>());
    }
    bool input_done = false;
    bool end_test_failed = !ReadAhead(input, input_done);
    while (!ChunksInOrder.empty()) {
        PendingChunk* pending = ChunksInOrder.front();
        WriteRun(*pending, name);
        ChunksInOrder.pop_front();
        FreeChunks.emplace_back(pending);
        if (!ReadAhead(input, input_done)) end_test_failed = true;
    }
    if (end_test_failed) StopReading(nullptr, name);
    CloseLineReader(input);
    ReleaseTimeSlice();
}
