// Map: the written lines put out in pieces; where each rank's line goes in the output; the
// merge that writes each range's lines as soon as they are known; MergeRuns.
#include "sorter/merge.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/positioned_io.h"
#include "platform/terminal/console.h"
#include "sorter/merge_output.h"
#include "sorter/merge_ranges.h"
#include "sorter/merge_ranks.h"
#include "sorter/run_lines.h"

namespace {

// Lines written out at a time by one thread.
constexpr std::size_t kLinesPerPiece = 16384;

// Lines first to last - 1 of the written lines.
struct Piece {
    std::size_t first;
    std::size_t last;
};

// The texts of count lines, each with the line end, in bytes (which keeps its memory).
void PutLines(const std::vector<RunLines>& runs, std::string& bytes, const WrittenLine* lines, std::size_t count,
              std::string_view line_end) {
    std::size_t size = 0;
    for (std::size_t line = 0; line < count; ++line) size += runs[lines[line].run].lengths[lines[line].index];
    bytes.clear();
    bytes.reserve(size + count * line_end.size());
    for (std::size_t line = 0; line < count; ++line) {
        bytes += runs[lines[line].run].Line(lines[line].index);
        bytes += line_end;
    }
}

// The written lines go out in pieces, each piece into its own place of the file at once.
int WriteOutput(SorterRun& run, DosFile& output, const std::vector<WrittenLine>& written) {
    const std::vector<RunLines>& runs = run.runs_in_memory;
    const std::string_view line_end = LineEndText(run.output_line_end);
    std::vector<Piece> pieces;
    for (std::size_t first = 0; first < written.size(); first += kLinesPerPiece)
        pieces.push_back({first, std::min(first + kLinesPerPiece, written.size())});
    std::vector<std::uint64_t> piece_bytes(pieces.size() + 1, 0);
    ParallelFor(run.workers, pieces.size(), [&](std::size_t piece) {
        std::uint64_t bytes = 0;
        for (std::size_t line = pieces[piece].first; line < pieces[piece].last; ++line)
            bytes += runs[written[line].run].lengths[written[line].index] + line_end.size();
        piece_bytes[piece + 1] = bytes;
    });
    for (std::size_t piece = 0; piece < pieces.size(); ++piece) piece_bytes[piece + 1] += piece_bytes[piece];
    std::vector<int> errors(pieces.size(), 0);
    ParallelFor(run.workers, pieces.size(), [&](std::size_t piece) {
        std::string bytes;
        PutLines(runs, bytes, written.data() + pieces[piece].first, pieces[piece].last - pieces[piece].first, line_end);
        errors[piece] = DosWriteAt(output, static_cast<std::int64_t>(piece_bytes[piece]), bytes.data(), bytes.size());
    });
    for (int error : errors)
        if (error != 0) return error;
    return 0;
}

// Where each rank's line goes in the output, where the merge writes every rank's line once, in
// the order of the ranks: lines of one rank have one length, so the ranks alone tell.
struct RankPlaces {
    static constexpr std::uint32_t kBlock = 4096;
    std::unique_ptr<std::uint8_t[]> lengths;  // of each rank's line from rank 1 on (rank 0 is no line)
    std::size_t line_end = 0;
    std::vector<std::uint64_t> block_start;  // the place of the first rank of every block

    std::uint64_t PlaceOf(std::uint32_t rank) const {
        std::uint64_t place = block_start[rank / kBlock];
        for (std::uint32_t before = std::max<std::uint32_t>(rank / kBlock * kBlock, 1); before < rank; ++before) {
            place += lengths[before] + line_end;
        }
        return place;
    }
};

RankPlaces PlacesOf(SorterRun& sorter, const Ranks& ranks, std::size_t line_end) {
    RankPlaces places;
    places.line_end = line_end;
    const std::uint32_t highest = HighestRank(ranks);
    // Every rank from 1 on is some run's line, so each of its lengths is set below.
    places.lengths = std::make_unique_for_overwrite<std::uint8_t[]>(static_cast<std::size_t>(highest) + 1);
    const std::size_t blocks = highest / RankPlaces::kBlock + 1;
    places.block_start.assign(blocks + 1, 0);
    // Spans of whole blocks, each looked up in every run once, so that each span's lengths
    // and block sums are its own.
    const std::size_t spans = std::min<std::size_t>(blocks, static_cast<std::size_t>(WorkerCount(sorter.workers)) * 4);
    ParallelFor(sorter.workers, spans, [&](std::size_t span) {
        const std::size_t first_block = blocks * span / spans;
        const std::size_t last_block = blocks * (span + 1) / spans;
        const auto low = static_cast<std::uint32_t>(first_block * RankPlaces::kBlock);
        const auto high = static_cast<std::uint32_t>(std::min<std::size_t>(last_block * RankPlaces::kBlock, highest + std::size_t{1}));
        for (std::size_t run = 0; run < ranks.size(); ++run) {
            const std::vector<std::uint32_t>& lines = ranks[run];
            for (auto rank = std::lower_bound(lines.begin(), lines.end(), low); rank != lines.end() && *rank < high; ++rank) {
                places.lengths[*rank] = sorter.runs_in_memory[run].lengths[static_cast<std::size_t>(rank - lines.begin())];
            }
        }
        for (std::uint32_t rank = std::max<std::uint32_t>(low, 1); rank < high; ++rank) {
            places.block_start[rank / RankPlaces::kBlock + 1] += places.lengths[rank] + line_end;
        }
    });
    for (std::size_t block = 0; block < blocks; ++block) places.block_start[block + 1] += places.block_start[block];
    return places;
}

// The merge's lines. Where it runs in ranges, each range's lines go into the output as soon as
// they are known, at the place their ranks give them, while the other ranges still run; the
// first failed write's error goes to error.
Replay MergeWritingAhead(SorterRun& run, DosFile& output, bool durable, std::atomic<int>& error) {
    const Ranks ranks = RankRunLines(run.workers, run.runs_in_memory);
    const std::string_view line_end = LineEndText(run.output_line_end);
    RankPlaces places;
    auto note = [&error](int failed) {
        int none = 0;
        if (failed != 0) error.compare_exchange_strong(none, failed);
    };
    auto write = [&](std::uint32_t first_rank, const WrittenLine* lines, std::size_t count) {
        std::uint64_t place = places.PlaceOf(first_rank);
        std::string bytes;
        for (std::size_t first = 0; first < count; first += kLinesPerPiece) {
            PutLines(run.runs_in_memory, bytes, lines + first, std::min(kLinesPerPiece, count - first), line_end);
            note(DosWriteAt(output, static_cast<std::int64_t>(place), bytes.data(), bytes.size()));
            // The disk takes the bytes while the merge goes on, and the sync at the end
            // waits for less.
            if (durable) DosStartWriting(output, static_cast<std::int64_t>(place), bytes.size());
            place += bytes.size();
        }
    };
    auto find_places = [&] {
        places = PlacesOf(run, ranks, line_end.size());
        // The file's room is made once: each write then only fills its part.
        note(DosReserveSize(output, places.block_start.back()));
    };
    return ReplayMerge(run.workers, ranks, RankWriter{find_places, write});
}

// The count shows every progress step of lines, as it would while merging. A pipe or a file
// gets the final line only.
void ShowProgress(std::size_t written_count, int progress_step) {
    if (!StdoutIsTerminal()) return;
    std::string progress;
    for (auto merged = static_cast<std::size_t>(progress_step); merged <= written_count;
         merged += static_cast<std::size_t>(progress_step)) {
        AddProgress(progress, static_cast<std::int64_t>(merged));
    }
    ConsoleWrite(progress);
}

}  // namespace

RunStop MergeRuns(SorterRun& run, bool keep_durable) {
    TRY(CheckSomethingToSort(run));
    const int count = run.RunCount;
    const int progress_step = ProgressStep(count);
    NewOutput output;
    TRY(CreateNewOutput(run, output));
    std::atomic<int> early_error{0};
    const Replay replay = MergeWritingAhead(run, output.file, keep_durable, early_error);
    const std::size_t written_count = replay.line_count;
    ShowProgress(written_count, progress_step);
    const int write_error = replay.handed_on ? early_error.load() : WriteOutput(run, output.file, replay.lines);
    return FinishNewOutput(run, output, write_error, static_cast<std::int64_t>(written_count), keep_durable, count);
}
