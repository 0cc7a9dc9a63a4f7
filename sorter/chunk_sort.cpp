#include "sorter/chunk_sort.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/files/files.h"
#include "platform/files/untyped_file.h"
#include "platform/process/timeslice.h"
#include "platform/terminal/console.h"
#include "sorter/chunk_order.h"
#include "sorter/chunk_report.h"
#include "sorter/number_text.h"
#include "sorter/run_lines.h"
#include "sorter/run_state.h"
#include "sorter/tagline_file.h"

namespace {

// One chunk of the input: lines first .. first + count - 1, whose bytes in the file read
// (their line ends included) are those from text_start to text_end.
struct ChunkPlace {
    std::size_t first = 0;
    int count = 0;
    std::uint64_t text_start = 0;
    std::uint64_t text_end = 0;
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

// Sorts one chunk, cleaning its lines where they stand in the file read, and writes its run
// file. The run's lines are kept in the chunk's own bytes of the file, which the chunk alone
// reads; a run that would not fit there (its line ends longer than the file's) gets memory of
// its own.
void SortOneChunk(SorterRun& sorter, const std::shared_ptr<ByteBuffer>& file_bytes, const TaglineFile& input,
                  const ChunkPlace& place, int run_number, ChunkResult& result, RunLines& run) {
    ChunkOnLoan loan(sorter.chunks);
    Chunk& chunk = *loan.chunk;
    ClearChunk(chunk);
    char* bytes = file_bytes->data();
    for (std::size_t line = place.first; line < place.first + place.count; ++line) {
        const LineSpan& span = input.lines[line];
        KeepLine(chunk, bytes + span.start, std::min<std::uint64_t>(span.length, kLineLength));
    }
    SortChunk(chunk, LineEndText(sorter.output_line_end));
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
    WriteRunFile(sorter.work_directory, chunk, run_number, result);
}

}  // namespace

RunStop SortInputFile(SorterRun& run, const Text& name) {
    TaglineFile input;
    const int error = ReadTaglineFile(run.workers, name.View(), input);
    if (error == kDosReadFault) return StopKeepingRuns("cannot read ", name.View(), error);
    if (error != 0) {
        ConsoleWrite(" error opening file ");
        ConsoleWriteLine(name.View());
        ReleaseTimeSlice();
        return GoOn();
    }
    // A new output takes the line ends of its first input.
    if (!run.output_line_end_known) {
        run.output_line_end = input.form;
        run.output_line_end_known = true;
    }
    const std::vector<ChunkPlace> chunks = CutIntoChunks(input);
    const auto file_bytes = std::make_shared<ByteBuffer>(std::move(input.bytes));
    std::vector<ChunkResult> results(chunks.size());
    const std::size_t first_run = run.runs_in_memory.size();
    run.runs_in_memory.resize(first_run + chunks.size());
    const int run_before = run.RunCount;
    ParallelFor(run.workers, chunks.size(), [&](std::size_t chunk) {
        SortOneChunk(run, file_bytes, input, chunks[chunk], run_before + static_cast<int>(chunk) + 1, results[chunk],
                     run.runs_in_memory[first_run + chunk]);
    });
    ReleaseTaglineFile(input);
    for (std::size_t chunk = 0; chunk < chunks.size(); ++chunk) TRY(ShowChunk(run, chunks[chunk].count, results[chunk]));
    ShowCutLines(input.long_lines, name);
    ReleaseTimeSlice();
    return GoOn();
}
