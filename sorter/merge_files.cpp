// Map: the runs as they are read back; the tree of their current lines; the merge loop; the
// output as it is written; MergeRunFiles.
#include "sorter/merge_files.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/files/dos_error_words.h"
#include "platform/files/files.h"
#include "platform/files/replace_file.h"
#include "platform/files/untyped_file.h"
#include "platform/files/work_directory.h"
#include "platform/process/error_line.h"
#include "platform/terminal/console.h"
#include "sorter/compare.h"
#include "sorter/line_reader.h"
#include "sorter/number_text.h"
#include "sorter/parallel.h"
#include "sorter/run_state.h"

namespace {

[[noreturn]] void StopWith(const char* action, const Text& path, int error) {
    ErrorLine(std::string(action) + path.Str(), DosErrorWords(error).View());
    StopKeepingRuns();
}

// One run during the merge: its current line (in its reader's piece, which keeps it until
// the next line is read) and whether it is still there (the winner's line is taken once
// written), and the first eight bytes of that line as CompareLines sees them, which decide
// most comparisons.
struct MergedRun {
    std::string_view current;
    std::uint64_t head = 0;
    bool holds = false;
    bool at_end = false;  // no further line can be read
    LineReader reader;
    std::string kept;  // the current line, where the next read may need the next piece
};

// The empty line for the loop: no current line, or a line of no characters.
bool IsEmpty(const MergedRun& run) { return !run.holds || run.current.empty(); }

int Compare(const MergedRun& a, const MergedRun& b) {
    if (a.head != b.head) return a.head < b.head ? -1 : 1;
    return CompareTexts(a.current, b.current);
}

// Reads the run's next line into its current line; at the end the current line stays as it
// is, and the run is at its end. A read that fails stops the program.
void ReadNext(MergedRun& run, int number) {
    if (run.at_end) return;
    // A run at its end keeps its current line, which a read of the next piece would overwrite.
    if (run.holds && !LineAtHand(run.reader)) {
        run.kept.assign(run.current);
        run.current = run.kept;
    }
    ReadLine line;
    if (!NextLine(run.reader, line)) {
        if (run.reader.error != 0) StopWith("cannot read work file ", Text(RunNumberText(number).View()), run.reader.error);
        run.at_end = true;
        return;
    }
    run.current = line.text;
    run.head = ComparedWord(run.current, 0);
    run.holds = true;
}

// Every run whose current line is not empty, in a tree whose every node holds the run of the
// smallest line below it, the first such run where several show it, with that line's first
// eight bytes: the first run from a given one on whose line sorts at most as a bound is found
// on one way down, mostly by those bytes alone.
struct RunTree {
    std::vector<MergedRun>& runs;
    std::size_t leaves = 1;
    std::vector<int> nodes;  // -1: none
    std::vector<std::uint64_t> heads;

    explicit RunTree(std::vector<MergedRun>& merged) : runs(merged) {
        while (leaves < runs.size()) leaves *= 2;
        nodes.assign(2 * leaves, -1);
        heads.assign(2 * leaves, 0);
        for (std::size_t run = 0; run < runs.size(); ++run) SetLeaf(run);
        for (std::size_t node = leaves - 1; node >= 1; --node) Join(node);
    }
    void SetLeaf(std::size_t run) {
        nodes[leaves + run] = IsEmpty(runs[run]) ? -1 : static_cast<int>(run);
        heads[leaves + run] = runs[run].head;
    }
    // The node takes the smaller of its children's lines, the left one where they are equal.
    void Join(std::size_t node) {
        const std::size_t left = 2 * node;
        std::size_t from = left + 1;
        if (nodes[left] >= 0 &&
            (nodes[left + 1] < 0 || heads[left] < heads[left + 1] ||
             (heads[left] == heads[left + 1] && CompareTexts(runs[static_cast<std::size_t>(nodes[left])].current,
                                                             runs[static_cast<std::size_t>(nodes[left + 1])].current) <= 0))) {
            from = left;
        }
        nodes[node] = nodes[from];
        heads[node] = heads[from];
    }
    void Show(std::size_t run) {
        SetLeaf(run);
        for (std::size_t node = (leaves + run) / 2; node >= 1; node /= 2) Join(node);
    }
    bool AtMost(std::size_t node, const MergedRun& bound) const {
        if (nodes[node] < 0 || heads[node] > bound.head) return false;
        return heads[node] < bound.head || CompareTexts(runs[static_cast<std::size_t>(nodes[node])].current, bound.current) <= 0;
    }
    // The first run from `from` on whose line sorts at most as bound's; -1 when there is none.
    long FirstAtMost(std::size_t from, const MergedRun& bound) const {
        if (from >= leaves) return -1;
        std::size_t node = leaves + from;
        if (!AtMost(node, bound)) {
            for (;;) {
                while (node > 1 && (node & 1) != 0) node /= 2;
                if (node == 1) return -1;
                ++node;
                if (AtMost(node, bound)) break;
            }
        }
        while (node < leaves) {
            node *= 2;
            if (!AtMost(node, bound)) ++node;
        }
        return static_cast<long>(node - leaves);
    }
    long FirstShown() const {
        for (std::size_t run = 0; run < runs.size(); ++run)
            if (nodes[leaves + run] >= 0) return static_cast<long>(run);
        return -1;
    }
};

// The output's bytes, gathered and written in large pieces.
struct OutputWriter {
    DosFile& file;
    std::string bytes;
    int error = 0;
    void Flush() {
        if (error == 0 && !bytes.empty()) error = DosWrite(file, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
        bytes.clear();
    }
    void Put(std::string_view line, std::string_view line_end) {
        bytes += line;
        bytes += line_end;
        if (bytes.size() >= (1u << 20)) Flush();
    }
};

// The merge loop's steps exactly as written (merge.h), over the runs' current lines; the
// progress goes to the console every progress_step lines, as the merge in memory shows it.
std::int64_t MergeLoop(std::vector<MergedRun>& runs, OutputWriter& output, int progress_step) {
    const std::string_view line_end = LineEndText(OutputLineEnd);
    RunTree tree(runs);
    std::size_t winner = 0;
    std::string last_written;
    std::int64_t merged = 0;
    std::string progress;
    // A pipe or a file gets the final line only.
    const bool meter = StdoutIsTerminal();
    auto read_next = [&](std::size_t run) { ReadNext(runs[run], static_cast<int>(run) + 1); };
    for (;;) {
        const std::size_t first_winner = winner;
        if (!IsEmpty(runs[winner])) {
            for (long found = tree.FirstAtMost(0, runs[winner]); found >= 0;
                 found = tree.FirstAtMost(static_cast<std::size_t>(found) + 1, runs[winner])) {
                const auto other = static_cast<std::size_t>(found);
                if (other == first_winner && winner == first_winner) continue;
                if (Compare(runs[other], runs[winner]) == 0) {
                    // Copies of the winner's line in other runs are passed over.
                    while (!runs[other].at_end && Compare(runs[other], runs[winner]) == 0) read_next(other);
                    tree.Show(other);
                }
                if (runs[other].holds && Compare(runs[other], runs[winner]) < 0) {
                    winner = other;
                    if (runs[winner].current.empty()) break;  // nothing sorts before the empty line
                }
            }
        }
        MergedRun& won = runs[winner];
        if (!IsEmpty(won)) {
            if (CompareTexts(won.current, last_written) != 0) {
                output.Put(won.current, line_end);
                if (++merged % progress_step == 0 && meter) {
                    progress += "\rMerging ";
                    progress += RightAligned(merged, 7).View();
                    if (progress.size() >= 65536) {
                        ConsoleWrite(progress);
                        progress.clear();
                    }
                }
            }
            last_written.assign(won.current);
            won.holds = false;
        }
        while (!won.at_end && (IsEmpty(won) || CompareTexts(won.current, last_written) == 0)) read_next(winner);
        tree.Show(winner);
        if (IsEmpty(won)) {
            const long next = tree.FirstShown();
            if (next < 0) break;
            winner = static_cast<std::size_t>(next);
        }
    }
    ConsoleWrite(progress);
    return merged;
}

void EraseRuns(int count) {
    ParallelFor(static_cast<std::size_t>(count),
                [](std::size_t run) { DosErase(RunPath(static_cast<int>(run) + 1).View()); });
}

}  // namespace

void MergeRunFiles(bool keep_durable, std::uint64_t piece_bytes) {
    if (RunCount == 0) {
        ErrorLine("nothing to sort", "no input file holds a line, and " + OutputName.Str() + " is not there");
        StopKeepingRuns();
    }
    const int count = RunCount;
    int progress_step = 25000 / (count + 10);
    if (progress_step < 1) progress_step = 1;
    std::vector<MergedRun> runs(static_cast<std::size_t>(count));
    for (int number = 1; number <= count; ++number) {
        DosFile file;
        if (const int error = OpenWorkFile(WorkDirHeld, RunNumberText(number).View(), file); error != 0)
            StopWith("cannot open work file ", Text(RunNumberText(number).View()), error);
        MergedRun& run = runs[static_cast<std::size_t>(number - 1)];
        StartLineReader(std::move(file), piece_bytes, run.reader);
        ReadNext(run, number);
    }
    FileBeside new_output;
    DosFile output;
    int created = CreateFileBeside(OutputName.View(), new_output);
    if (created == 0) created = HandleOfFileBeside(new_output, output);
    if (created != 0) StopWith("cannot create ", OutputName, created);
    OutputWriter writer{output, {}, 0};
    const std::int64_t merged = MergeLoop(runs, writer, progress_step);
    writer.Flush();
    runs.clear();
    const int closing = DosClose(output);
    if (writer.error != 0 || closing != 0) StopWith("cannot write ", OutputName, writer.error != 0 ? writer.error : closing);
    ConsoleWrite(StdoutIsTerminal() ? "\rMerged " : "Merged ");
    ConsoleWrite(RightAligned(merged, 7).View());
    ConsoleWriteLine(" lines");
    if (const int committed = CommitFileBeside(new_output, keep_durable); committed != 0)
        StopWith("cannot write ", OutputName, committed);
    EraseRuns(count);
}
