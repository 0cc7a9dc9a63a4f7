#include "sorter/chunk_sort.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/console.h"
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

// One chunk of the input: lines first .. first + count - 1.
struct ChunkPlace {
    std::size_t first = 0;
    int count = 0;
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
    return chunks;
}

// Each thread sorts its chunks in a record of its own.
Chunk& ThreadChunk() {
    thread_local std::unique_ptr<Chunk> chunk = std::make_unique_for_overwrite<Chunk>();
    return *chunk;
}

// Sorts one chunk, cleaning its lines where they stand in the file read, puts its run into
// run_room, keeps it there as the run's lines, and writes its run file.
void SortOneChunk(TaglineFile& input, const ChunkPlace& place, char* run_room, std::uint64_t room_offset,
                  int run_number, ChunkResult& result, RunLines& run) {
    Chunk& chunk = ThreadChunk();
    ClearChunk(chunk);
    char* bytes = input.bytes.data();
    for (std::size_t line = place.first; line < place.first + place.count; ++line) {
        const LineSpan& span = input.lines[line];
        KeepLine(chunk, bytes + span.start, std::min<std::uint64_t>(span.length, kLineLength));
    }
    chunk.run_bytes = run_room;
    SortChunk(chunk);
    result.pass_inversions = chunk.pass_inversions;
    result.written = chunk.written;
    run.starts.resize(chunk.run_starts.size());
    for (std::size_t index = 0; index < chunk.run_starts.size(); ++index) {
        run.starts[index] = room_offset + chunk.run_starts[index];
    }
    run.lengths = chunk.run_lengths;
    DosFile file;
    result.create_error = DosCreate(RunPath(run_number).View(), file);
    if (result.create_error != 0) return;
    result.write_error = DosWrite(file, run_room, static_cast<std::uint32_t>(chunk.run_size));
    const int closing = DosClose(file);
    if (result.write_error == 0) result.write_error = closing;
}

[[noreturn]] void StopWith(const char* message, std::string_view name) {
    ConsoleWrite(message);
    ConsoleWriteLine(name);
    StopKeepingRuns();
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
void ShowSortPasses(int count, const std::vector<int>& pass_inversions) {
    std::string prefix = "\xFE ";
    prefix += DisplayName.View();
    prefix += ":";
    prefix += RunNumberText(RunCount).View();
    prefix += "  ";
    prefix += RightAligned(count, 5).View();
    prefix += " lines   Sorting ";
    std::uint8_t passes = 0;
    for (int inversions : pass_inversions) {
        ShowSortStatus(prefix, passes, inversions);
        ++passes;
    }
    ShowSortStatus(prefix, passes, 0);
}

// One chunk's turn on the console, in the order of the chunks; a run file that could not be
// made or written stops the program there.
void ShowChunk(const ChunkPlace& place, const ChunkResult& result) {
    ++RunCount;
    const Text run_path = RunPath(RunCount);
    ConsoleWrite(DisplayName.View());
    ConsoleWrite(":");
    ConsoleWrite(RunNumberText(RunCount).View());
    ConsoleWrite("  ");
    if (result.create_error != 0) StopWith(" error creating file ", run_path.View());
    TotalInput += place.count;
    ConsoleWrite(RightAligned(place.count, 5).View());
    ConsoleWrite(" lines");
    ShowSortPasses(place.count, result.pass_inversions);
    if (result.write_error != 0) StopWith("Error writing ", run_path.View());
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
    if (error == kDosReadFault) StopWith(" error reading file ", name.View());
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
    // Every run of the file in one block, each in room that its chunk's lines fill at most.
    std::vector<std::uint64_t> room_offsets(chunks.size() + 1, 0);
    for (std::size_t chunk = 0; chunk < chunks.size(); ++chunk) {
        const LineSpan& first = input.lines[chunks[chunk].first];
        const LineSpan& last = input.lines[chunks[chunk].first + chunks[chunk].count - 1];
        room_offsets[chunk + 1] = room_offsets[chunk] +
            RunRoom(last.start + last.length - first.start, static_cast<std::uint64_t>(chunks[chunk].count));
    }
    const auto runs = std::make_shared<ByteBuffer>();
    runs->Resize(room_offsets.back());
    std::vector<ChunkResult> results(chunks.size());
    const std::size_t first_run = RunsInMemory.size();
    RunsInMemory.resize(first_run + chunks.size());
    const int run_before = RunCount;
    ParallelFor(chunks.size(), [&](std::size_t chunk) {
        SortOneChunk(input, chunks[chunk], runs->data() + room_offsets[chunk], room_offsets[chunk],
                     run_before + static_cast<int>(chunk) + 1, results[chunk], RunsInMemory[first_run + chunk]);
    });
    for (std::size_t chunk = 0; chunk < chunks.size(); ++chunk) RunsInMemory[first_run + chunk].bytes = runs;
    ReleaseTaglineFile(input);
    for (std::size_t chunk = 0; chunk < chunks.size(); ++chunk) ShowChunk(chunks[chunk], results[chunk]);
    ShowCutLines(input.long_lines, name);
    ReleaseTimeSlice();
}
