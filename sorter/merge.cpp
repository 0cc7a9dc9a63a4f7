#include "sorter/merge.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/dos_error_words.h"
#include "platform/files/files.h"
#include "platform/files/positioned_io.h"
#include "platform/files/replace_file.h"
#include "platform/files/untyped_file.h"
#include "platform/process/error_line.h"
#include "platform/terminal/console.h"
#include "sorter/compare.h"
#include "sorter/merge_ranks.h"
#include "sorter/merge_replay.h"
#include "sorter/number_text.h"
#include "sorter/parallel.h"
#include "sorter/run_lines.h"
#include "sorter/run_state.h"

namespace {

// The new output, not yet in the old one's place, is erased by the stop's end of the run.
[[noreturn]] void StopWith(const char* action, const Text& path, int error) {
    ErrorLine(std::string(action) + path.Str(), DosErrorWords(error).View());
    StopKeepingRuns();
}

// The most bytes of progress text gathered for one console write.
constexpr std::size_t kProgressBytes = 65536;

// Lines written out at a time by one thread.
constexpr std::size_t kLinesPerPiece = 16384;

// Lines first to last - 1 of one part of the written lines.
struct Piece {
    const std::vector<WrittenLine>* lines;
    std::size_t first;
    std::size_t last;
};

// The texts of count lines, each with the line end, in bytes (which keeps its memory).
void PutLines(std::string& bytes, const WrittenLine* lines, std::size_t count, std::string_view line_end) {
    std::size_t size = 0;
    for (std::size_t line = 0; line < count; ++line) size += RunsInMemory[lines[line].run].lengths[lines[line].index];
    bytes.clear();
    bytes.reserve(size + count * line_end.size());
    for (std::size_t line = 0; line < count; ++line) {
        bytes += RunsInMemory[lines[line].run].Line(lines[line].index);
        bytes += line_end;
    }
}

// The written lines go out in pieces, each piece into its own place of the file at once.
int WriteOutput(DosFile& output, const WrittenParts& written) {
    const std::string_view line_end = LineEndText(OutputLineEnd);
    std::vector<Piece> pieces;
    for (const WrittenPart& part : written) {
        for (std::size_t first = part.first; first < part.lines.size(); first += kLinesPerPiece) {
            pieces.push_back({&part.lines, first, std::min(first + kLinesPerPiece, part.lines.size())});
        }
    }
    std::vector<std::uint64_t> piece_bytes(pieces.size() + 1, 0);
    ParallelFor(pieces.size(), [&](std::size_t piece) {
        std::uint64_t bytes = 0;
        for (std::size_t line = pieces[piece].first; line < pieces[piece].last; ++line) {
            const WrittenLine& written_line = (*pieces[piece].lines)[line];
            bytes += RunsInMemory[written_line.run].lengths[written_line.index] + line_end.size();
        }
        piece_bytes[piece + 1] = bytes;
    });
    for (std::size_t piece = 0; piece < pieces.size(); ++piece) piece_bytes[piece + 1] += piece_bytes[piece];
    std::vector<int> errors(pieces.size(), 0);
    ParallelFor(pieces.size(), [&](std::size_t piece) {
        std::string bytes;
        PutLines(bytes, pieces[piece].lines->data() + pieces[piece].first, pieces[piece].last - pieces[piece].first,
                 line_end);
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

RankPlaces PlacesOf(const std::vector<std::vector<std::uint32_t>>& ranks, std::size_t line_end) {
    RankPlaces places;
    places.line_end = line_end;
    std::uint32_t highest = 0;
    for (const std::vector<std::uint32_t>& run : ranks)
        if (!run.empty()) highest = std::max(highest, run.back());
    // Every rank from 1 on is some run's line, so each of its lengths is set below.
    places.lengths = std::make_unique_for_overwrite<std::uint8_t[]>(static_cast<std::size_t>(highest) + 1);
    const std::size_t blocks = highest / RankPlaces::kBlock + 1;
    places.block_start.assign(blocks + 1, 0);
    // Spans of whole blocks, each looked up in every run once, so that each span's lengths
    // and block sums are its own.
    const std::size_t spans = std::min<std::size_t>(blocks, static_cast<std::size_t>(SorterThreadCount()) * 4);
    ParallelFor(spans, [&](std::size_t span) {
        const std::size_t first_block = blocks * span / spans;
        const std::size_t last_block = blocks * (span + 1) / spans;
        const auto low = static_cast<std::uint32_t>(first_block * RankPlaces::kBlock);
        const auto high = static_cast<std::uint32_t>(std::min<std::size_t>(last_block * RankPlaces::kBlock, highest + std::size_t{1}));
        for (std::size_t run = 0; run < ranks.size(); ++run) {
            const std::vector<std::uint32_t>& lines = ranks[run];
            for (auto rank = std::lower_bound(lines.begin(), lines.end(), low); rank != lines.end() && *rank < high; ++rank) {
                places.lengths[*rank] = RunsInMemory[run].lengths[static_cast<std::size_t>(rank - lines.begin())];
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
Replay MergeWritingAhead(DosFile& output, bool durable, std::atomic<int>& error) {
    const std::vector<std::vector<std::uint32_t>> ranks = RankRunLines();
    const std::string_view line_end = LineEndText(OutputLineEnd);
    RankPlaces places;
    auto write = [&](std::uint32_t first_rank, const WrittenLine* lines, std::size_t count) {
        std::uint64_t place = places.PlaceOf(first_rank);
        std::string bytes;
        for (std::size_t first = 0; first < count; first += kLinesPerPiece) {
            PutLines(bytes, lines + first, std::min(kLinesPerPiece, count - first), line_end);
            const int failed = DosWriteAt(output, static_cast<std::int64_t>(place), bytes.data(), bytes.size());
            int none = 0;
            if (failed != 0) error.compare_exchange_strong(none, failed);
            // The disk takes the bytes while the merge goes on, and the sync at the end
            // waits for less.
            if (durable) DosStartWriting(output, static_cast<std::int64_t>(place), bytes.size());
            place += bytes.size();
        }
    };
    auto find_places = [&] {
        places = PlacesOf(ranks, line_end.size());
        // The file's room is made once: each write then only fills its part.
        const int failed = DosReserveSize(output, places.block_start.back());
        int none = 0;
        if (failed != 0) error.compare_exchange_strong(none, failed);
    };
    return ReplayMerge(ranks, RankWriter{find_places, write});
}

void EraseRuns(int count) {
    ParallelFor(static_cast<std::size_t>(count),
                [](std::size_t run) { DosErase(RunPath(static_cast<int>(run) + 1).View()); });
}

}  // namespace

void MergeRuns(bool keep_durable) {
    if (RunCount == 0) {
        ErrorLine("nothing to sort", "no input file holds a line, and " + OutputName.Str() + " is not there");
        StopKeepingRuns();
    }
    const int count = RunCount;
    // The progress step: 25000 div (n + 10), at least 1 for very many runs.
    int progress_step = 25000 / (count + 10);
    if (progress_step < 1) progress_step = 1;

    // The output is written beside its place and takes its name when it is whole.
    FileBeside new_output;
    DosFile output;
    int created = CreateFileBeside(OutputName.View(), new_output);
    if (created == 0) created = HandleOfFileBeside(new_output, output);
    // Nothing is merged, and every run stays.
    if (created != 0) StopWith("cannot create ", OutputName, created);
    std::atomic<int> early_error{0};
    const Replay replay = MergeWritingAhead(output, keep_durable, early_error);
    const WrittenParts& written = replay.parts;
    std::size_t written_count = 0;
    for (const WrittenPart& part : written) written_count += part.lines.size() - part.first;
    // The count shows every progress step of lines, as it would while merging; the console
    // takes many steps' text at once. A pipe or a file gets the final line only.
    const bool meter = StdoutIsTerminal();
    std::string progress;
    for (std::size_t merged = static_cast<std::size_t>(progress_step); meter && merged <= written_count;
         merged += static_cast<std::size_t>(progress_step)) {
        progress += "\rMerging ";
        progress += RightAligned(static_cast<std::int64_t>(merged), 7).View();
        if (progress.size() >= kProgressBytes) {
            ConsoleWrite(progress);
            progress.clear();
        }
    }
    ConsoleWrite(progress);
    const int write_error = replay.handed_on ? early_error.load() : WriteOutput(output, written);
    const int closing = DosClose(output);
    if (write_error != 0 || closing != 0) StopWith("cannot write ", OutputName, write_error != 0 ? write_error : closing);
    ConsoleWrite(meter ? "\rMerged " : "Merged ");
    ConsoleWrite(RightAligned(static_cast<std::int64_t>(written_count), 7).View());
    ConsoleWriteLine(" lines");
    if (const int committed = CommitFileBeside(new_output, keep_durable); committed != 0)
        StopWith("cannot write ", OutputName, committed);
    EraseRuns(count);
}
