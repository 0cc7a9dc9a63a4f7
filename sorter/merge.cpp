#include "sorter/merge.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/files.h"
#include "platform/positioned_io.h"
#include "platform/replace_file.h"
#include "platform/untyped_file.h"
#include "sorter/compare.h"
#include "sorter/merge_ranks.h"
#include "sorter/merge_replay.h"
#include "sorter/number_text.h"
#include "sorter/parallel.h"
#include "sorter/run_lines.h"
#include "sorter/run_state.h"

namespace {

// The new output until it replaces the old one whole; empty while there is none.
std::string TemporaryOutput;

[[noreturn]] void StopWith(const char* message, const Text& path) {
    ConsoleWrite(message);
    ConsoleWriteLine(path.View());
    if (!TemporaryOutput.empty()) DosErase(TemporaryOutput);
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
        bytes.reserve(piece_bytes[piece + 1] - piece_bytes[piece]);
        for (std::size_t line = pieces[piece].first; line < pieces[piece].last; ++line) {
            const WrittenLine& written_line = (*pieces[piece].lines)[line];
            bytes += RunsInMemory[written_line.run].Line(written_line.index);
            bytes += line_end;
        }
        errors[piece] = DosWriteAt(output, static_cast<std::int64_t>(piece_bytes[piece]), bytes.data(), bytes.size());
    });
    for (int error : errors)
        if (error != 0) return error;
    return 0;
}

void EraseRuns(int count) {
    ParallelFor(static_cast<std::size_t>(count),
                [](std::size_t run) { DosErase(RunPath(static_cast<int>(run) + 1).View()); });
}

}  // namespace

void MergeRuns(bool keep_durable) {
    if (RunCount == 0) StopWith("Error opening ", RunPath(1));
    const int count = RunCount;
    // The progress step: 25000 div (n + 10), at least 1 for very many runs.
    int progress_step = 25000 / (count + 10);
    if (progress_step < 1) progress_step = 1;

    // The output is written beside its place and takes its name when it is whole.
    DosFile output;
    if (CreateFileBeside(OutputName.View(), TemporaryOutput) != 0 ||
        DosOpen(TemporaryOutput, FileMode::kWrite, output) != 0) {
        // Nothing is merged, and every run stays.
        StopWith("\xFE Error: cannot create ", OutputName);
    }
    const WrittenParts written = ReplayMerge(RankRunLines());
    std::size_t written_count = 0;
    for (const WrittenPart& part : written) written_count += part.lines.size() - part.first;
    // The count shows every progress step of lines, as it would while merging; the console
    // takes many steps' text at once.
    std::string progress;
    for (std::size_t merged = static_cast<std::size_t>(progress_step); merged <= written_count;
         merged += static_cast<std::size_t>(progress_step)) {
        progress += "\rMerging ";
        progress += RightAligned(static_cast<std::int64_t>(merged), 7).View();
        if (progress.size() >= kProgressBytes) {
            ConsoleWrite(progress);
            progress.clear();
        }
    }
    ConsoleWrite(progress);
    const int write_error = WriteOutput(output, written);
    const int closing = DosClose(output);
    if (write_error != 0 || closing != 0) StopWith("Error writing ", OutputName);
    ConsoleWrite("\rMerged ");
    ConsoleWrite(RightAligned(static_cast<std::int64_t>(written_count), 7).View());
    ConsoleWriteLine(" lines");
    if (ReplaceFile(TemporaryOutput, OutputName.View(), keep_durable) != 0) {
        TemporaryOutput.clear();  // erased by the replacement that failed
        StopWith("Error writing ", OutputName);
    }
    TemporaryOutput.clear();
    EraseRuns(count);
}
