/*
 * Turns one input into sorted run files while holding only a few chunks of its text. Lines from
 * the reader are copied into gathered chunks; when all of these are full, they are sorted in
 * parallel, written and shown, then emptied for the next lines. What remains at the end of the
 * input goes the same way. Run numbers continue from RunCount, which rises only as chunks are
 * shown, so a group must be shown before the next is sorted.
 */
#include "sorter/chunk_spill.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/process/timeslice.h"
#include "platform/terminal/console.h"
#include "sorter/chunk_order.h"
#include "sorter/chunk_report.h"
#include "sorter/line_reader.h"

namespace {

// The kept text of a chunk's lines, each at most 255 bytes, one after another.
struct GatheredChunk {
    std::vector<char> texts;
    std::vector<std::uint32_t> starts;
    std::vector<std::uint8_t> lengths;
    int count() const { return static_cast<int>(starts.size()); }
};

void Gather(GatheredChunk& chunk, std::string_view text) {
    // Taken before the text is appended, so it is the line's offset; an offset stays valid when
    // texts grows and moves.
    chunk.starts.push_back(static_cast<std::uint32_t>(chunk.texts.size()));
    chunk.lengths.push_back(static_cast<std::uint8_t>(text.size()));
    chunk.texts.insert(chunk.texts.end(), text.begin(), text.end());
}

// Sorts the gathered chunks at once, each into the run after the last one shown, and shows
// them in their order; empties them.
RunStop SortGathered(SorterRun& run, std::vector<GatheredChunk>& chunks, std::size_t count) {
    std::vector<ChunkResult> results(count);
    const int run_before = run.RunCount;
    ParallelFor(run.workers, count, [&](std::size_t index) {
        GatheredChunk& gathered = chunks[index];
        ChunkOnLoan loan(run.chunks);
        Chunk& chunk = *loan.chunk;
        ClearChunk(chunk);
        for (int line = 0; line < gathered.count(); ++line) {
            // The chunk gets pointers into gathered.texts, where SortChunk cleans the lines in
            // place, so texts must not grow until the sort is done.
            KeepLine(chunk, gathered.texts.data() + gathered.starts[static_cast<std::size_t>(line)],
                     gathered.lengths[static_cast<std::size_t>(line)]);
        }
        SortChunk(chunk, LineEndText(run.output_line_end));
        results[index].pass_inversions = chunk.pass_inversions;
        results[index].written = chunk.written;
        WriteRunFile(run.work_directory, chunk, run_before + static_cast<int>(index) + 1, results[index]);
    });
    for (std::size_t index = 0; index < count; ++index) {
        TRY(ShowChunk(run, chunks[index].count(), results[index]));
        chunks[index].texts.clear();
        chunks[index].starts.clear();
        chunks[index].lengths.clear();
    }
    return GoOn();
}

}  // namespace

RunStop SortInputFileInPieces(SorterRun& run, const Text& name) {
    const std::uint64_t piece_bytes = run.plan.piece_bytes;
    // A new output takes the line ends of its first input, known only from the whole file.
    if (!run.output_line_end_known) {
        FileLineFacts facts;
        const int error = ReadLineFacts(name.View(), piece_bytes, facts);
        if (error == kDosReadFault) return StopKeepingRuns("cannot read ", name.View(), error);
        // After any other error the line end stays unknown, and the open below decides whether
        // this input is passed over.
        if (error == 0) {
            run.output_line_end = facts.form;
            run.output_line_end_known = true;
        }
    }
    LineReader reader;
    if (OpenLineReader(name.View(), piece_bytes, reader) != 0) {
        ConsoleWrite(" error opening file ");
        ConsoleWriteLine(name.View());
        ReleaseTimeSlice();
        return GoOn();
    }
    // At least one chunk, since the loop below indexes chunks[filling] from the start.
    std::vector<GatheredChunk> chunks(static_cast<std::size_t>(std::max(run.plan.chunks_at_once, 1)));
    for (GatheredChunk& chunk : chunks) {
        chunk.texts.reserve(kChunkLines * 64);
        chunk.starts.reserve(kChunkLines);
        chunk.lengths.reserve(kChunkLines);
    }
    std::size_t filling = 0;
    std::int64_t long_lines = 0;
    // The chunk rule: the line after a full chunk starts the next one, except that an empty
    // one is dropped.
    bool after_full_chunk = false;
    ReadLine line;
    while (NextLine(reader, line)) {
        if (line.longer) ++long_lines;
        if (after_full_chunk) {
            after_full_chunk = false;
            if (line.empty_in_file) continue;
        }
        Gather(chunks[filling], line.text);
        if (chunks[filling].count() == kChunkLines) {
            after_full_chunk = true;
            // With 4 chunks, the fourth full one makes filling 4, and all four are sorted before
            // filling returns to 0.
            if (++filling == chunks.size()) {
                TRY(SortGathered(run, chunks, filling));
                filling = 0;
            }
        }
    }
    if (reader.error != 0) return StopKeepingRuns("cannot read ", name.View(), reader.error);
    // A partly filled last chunk counts too; after exactly 20000 lines with room for 4, filling
    // stays 2.
    if (chunks[filling].count() > 0) ++filling;
    TRY(SortGathered(run, chunks, filling));
    ShowCutLines(long_lines, name);
    ReleaseTimeSlice();
    return GoOn();
}
