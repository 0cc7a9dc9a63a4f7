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

// The written lines go out in parts, each part into its own place of the file at once.
int WriteOutput(DosFile& output, const std::vector<WrittenLine>& written) {
    const std::string_view line_end = LineEndText(OutputLineEnd);
    const std::size_t parts = std::min<std::size_t>(
        std::max<std::size_t>(written.size() / 16384, 1), static_cast<std::size_t>(SorterThreadCount()) * 4);
    auto part_start = [&](std::size_t part) { return written.size() * part / parts; };
    std::vector<std::uint64_t> part_bytes(parts + 1, 0);
    ParallelFor(parts, [&](std::size_t part) {
        std::uint64_t bytes = 0;
        for (std::size_t line = part_start(part); line < part_start(part + 1); ++line) {
            bytes += RunsInMemory[written[line].run].lengths[written[line].index] + line_end.size();
        }
        part_bytes[part + 1] = bytes;
    });
    for (std::size_t part = 0; part < parts; ++part) part_bytes[part + 1] += part_bytes[part];
    std::vector<int> errors(parts, 0);
    ParallelFor(parts, [&](std::size_t part) {
        std::string bytes;
        bytes.reserve(part_bytes[part + 1] - part_bytes[part]);
        for (std::size_t line = part_start(part); line < part_start(part + 1); ++line) {
            bytes += RunsInMemory[written[line].run].Line(written[line].index);
            bytes += line_end;
        }
        errors[part] = DosWriteAt(output, static_cast<std::int64_t>(part_bytes[part]), bytes.data(), bytes.size());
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
    const std::vector<WrittenLine> written = ReplayMerge(RankRunLines());
    // The count shows every progress step of lines, as it would while merging.
    for (std::size_t merged = static_cast<std::size_t>(progress_step); merged <= written.size();
         merged += static_cast<std::size_t>(progress_step)) {
        ConsoleWrite("\rMerging ");
        ConsoleWrite(RightAligned(static_cast<std::int64_t>(merged), 7).View());
    }
    const int write_error = WriteOutput(output, written);
    const int closing = DosClose(output);
    if (write_error != 0 || closing != 0) StopWith("Error writing ", OutputName);
    ConsoleWrite("\rMerged ");
    ConsoleWrite(RightAligned(static_cast<std::int64_t>(written.size()), 7).View());
    ConsoleWriteLine(" lines");
    if (ReplaceFile(TemporaryOutput, OutputName.View(), keep_durable) != 0) {
        TemporaryOutput.clear();  // erased by the replacement that failed
        StopWith("Error writing ", OutputName);
    }
    TemporaryOutput.clear();
    EraseRuns(count);
}
