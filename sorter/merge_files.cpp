// Map: the runs as they are read back; the tree of their current lines; the merge loop; the
// output as it is written; MergeRunFiles.
#include "sorter/merge_files.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/files/files.h"
#include "platform/files/untyped_file.h"
#include "platform/files/work_directory.h"
#include "platform/terminal/console.h"
#include "sorter/compare.h"
#include "sorter/line_reader.h"
#include "sorter/merge_output.h"
#include "sorter/run_memory.h"

namespace {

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
// is, and the run is at its end. A read that fails ends the run at once, with reader.error
// set: the merge stops there.
void ReadNext(MergedRun& run) {
    if (run.at_end) return;
    // A run at its end keeps its current line, which a read of the next piece would overwrite.
    if (run.holds && !LineAtHand(run.reader)) {
        run.kept.assign(run.current);
        run.current = run.kept;
    }
    ReadLine line;
    if (!NextLine(run.reader, line)) {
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
struct RunFileTree {
    std::vector<MergedRun>& runs;
    std::size_t leaves = 1;
    std::vector<int> nodes;  // -1: none
    std::vector<std::uint64_t> heads;

    explicit RunFileTree(std::vector<MergedRun>& merged) : runs(merged) {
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

// The merge loop (merge_steps.h) over the runs' current lines, with the output as it goes and
// the progress on the console every progress_step lines, as the merge in memory shows it.
struct FileMerge {
    std::vector<MergedRun>& runs;
    RunFileTree tree;
    OutputWriter& output;
    std::string_view line_end;
    std::size_t winner = 0;
    std::string last_written;
    std::int64_t merged = 0;
    int progress_step = 1;
    std::string progress;
    bool meter = false;  // a pipe or a file gets the final line only
    int failed_run = 0;  // the number of the run whose read failed; the merge ends there
};

bool ReadNextOf(FileMerge& merge, std::size_t run) {
    ReadNext(merge.runs[run]);
    if (merge.runs[run].reader.error == 0) return true;
    merge.failed_run = static_cast<int>(run) + 1;
    return false;
}

// The step's pass over the other runs that hold a line at most the winner's: copies of the
// winner's line are passed over, and a run whose line sorts before it becomes the winner.
bool PassRunFiles(FileMerge& merge) {
    std::vector<MergedRun>& runs = merge.runs;
    const std::size_t first_winner = merge.winner;
    if (IsEmpty(runs[merge.winner])) return true;
    for (long found = merge.tree.FirstAtMost(0, runs[merge.winner]); found >= 0;
         found = merge.tree.FirstAtMost(static_cast<std::size_t>(found) + 1, runs[merge.winner])) {
        const auto other = static_cast<std::size_t>(found);
        if (other == first_winner && merge.winner == first_winner) continue;
        if (Compare(runs[other], runs[merge.winner]) == 0) {
            while (!runs[other].at_end && Compare(runs[other], runs[merge.winner]) == 0)
                if (!ReadNextOf(merge, other)) return false;
            merge.tree.Show(other);
        }
        if (runs[other].holds && Compare(runs[other], runs[merge.winner]) < 0) {
            merge.winner = other;
            if (runs[other].current.empty()) break;  // nothing sorts before the empty line
        }
    }
    return true;
}

// The end of a step: the winner's line written unless it is the last one written, the winner
// read on past empty lines and that line, and the next winner where it holds none. False at
// the merge's end or a failed read.
bool TakeWinnersLine(FileMerge& merge) {
    MergedRun& won = merge.runs[merge.winner];
    if (!IsEmpty(won)) {
        if (CompareTexts(won.current, merge.last_written) != 0) {
            merge.output.Put(won.current, merge.line_end);
            if (++merge.merged % merge.progress_step == 0 && merge.meter) AddProgress(merge.progress, merge.merged);
        }
        merge.last_written.assign(won.current);
        won.holds = false;
    }
    while (!won.at_end && (IsEmpty(won) || CompareTexts(won.current, merge.last_written) == 0))
        if (!ReadNextOf(merge, merge.winner)) return false;
    merge.tree.Show(merge.winner);
    if (!IsEmpty(won)) return true;
    const long next = merge.tree.FirstShown();
    if (next < 0) return false;
    merge.winner = static_cast<std::size_t>(next);
    return true;
}

void MergeLoop(FileMerge& merge) {
    while (PassRunFiles(merge) && TakeWinnersLine(merge)) {
    }
    if (merge.failed_run == 0) ConsoleWrite(merge.progress);
}

// Every run's file opened and its first line read.
RunStop OpenRuns(const SorterRun& sorter, std::vector<MergedRun>& runs, std::uint64_t piece_bytes) {
    for (int number = 1; number <= sorter.RunCount; ++number) {
        DosFile file;
        if (const int error = OpenWorkFile(sorter.work_directory, RunNumberText(number).View(), file); error != 0)
            return StopKeepingRuns("cannot open work file ", RunNumberText(number).View(), error);
        MergedRun& run = runs[static_cast<std::size_t>(number - 1)];
        StartLineReader(std::move(file), piece_bytes, run.reader);
        ReadNext(run);
        if (run.reader.error != 0) return StopKeepingRuns("cannot read work file ", RunNumberText(number).View(), run.reader.error);
    }
    return GoOn();
}

}  // namespace

RunStop MergeRunFiles(SorterRun& run, bool keep_durable) {
    TRY(CheckSomethingToSort(run));
    const int count = run.RunCount;
    std::vector<MergedRun> runs(static_cast<std::size_t>(count));
    TRY(OpenRuns(run, runs, MergePieceBytes(run.plan, count)));
    NewOutput output;
    TRY(CreateNewOutput(run, output));
    OutputWriter writer{output.file, {}, 0};
    FileMerge merge{runs, RunFileTree(runs), writer, LineEndText(run.output_line_end), 0, {}, 0, ProgressStep(count), {},
                    StdoutIsTerminal(), 0};
    MergeLoop(merge);
    if (merge.failed_run != 0) {
        const MergedRun& failed = runs[static_cast<std::size_t>(merge.failed_run - 1)];
        return StopKeepingRuns("cannot read work file ", RunNumberText(merge.failed_run).View(), failed.reader.error);
    }
    writer.Flush();
    runs.clear();
    return FinishNewOutput(run, output, writer.error, merge.merged, keep_durable, count);
}
