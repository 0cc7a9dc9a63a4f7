#include "sorter/merge.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/console.h"
#include "platform/files.h"
#include "platform/replace_file.h"
#include "platform/runtime.h"
#include "platform/timeslice.h"
#include "sorter/compare.h"
#include "sorter/line_reader.h"
#include "sorter/number_text.h"
#include "sorter/run_state.h"

namespace {

// The runs' read buffers share about 4 MB, each between the 1 KB of old and 16 KB, so that
// the merge's memory grows with the number of runs only where they are very many.
constexpr std::size_t kRunBuffersTogether = 4 << 20;
constexpr std::size_t kSmallestRunBuffer = 1024;
constexpr std::size_t kLargestRunBuffer = 16384;
constexpr std::size_t kOutputBuffer = 65536;

// A line with its compared form.
struct MergeLine {
    Text text;
    char upper[255];
};

// One run during the merge. Its current line lives in a line buffer that changes hands: the
// line written last keeps the buffer it was read into, and the run reads on into the buffer
// that the line written before it held, so no line is copied.
struct RunReader {
    LineReader file;
    MergeLine* current = nullptr;  // the line last read; Keys holds whether it is still current
    bool at_end = false;
    bool failed = false;  // a read failed; the run is not read again
};

// Every run's current line prepared for comparison, side by side, so that the search for the
// winner walks one small array. Keys[i].length is 0 when run i has no current line.
std::unique_ptr<RunReader[]> Readers;
std::vector<CompareKey> Keys;
// The packed words of every run's key side by side, all ones for a run without a line. Lines
// close to each other in the order share their first bytes, and the runs' current lines all
// lie close to the line last written, so the winner search skips every run whose words are
// greater than the winner's (its line then sorts after the winner's) and looks closer only at
// the few others. Both words make one number, so that the test is one comparison.
__extension__ typedef unsigned __int128 PackedWords;
constexpr PackedWords kNoLine = ~PackedWords{0};
// Runs in blocks of eight, each block with the smallest words in it, so that whole blocks are
// skipped at once. After the last block comes one of zeros, which ends every search.
constexpr int kBlockRuns = 8;
std::vector<PackedWords> Words;
std::vector<PackedWords> BlockLeast;

PackedWords PackWords(const CompareKey& key) {
    return (static_cast<PackedWords>(key.high) << 64) | key.low;
}

void SetCurrentKey(int run, const CompareKey& key) {
    Keys[run] = key;
    Words[run] = key.length > 0 ? PackWords(key) : kNoLine;
    const int block = run / kBlockRuns;
    PackedWords least = kNoLine;
    for (int member = block * kBlockRuns; member < (block + 1) * kBlockRuns; ++member) {
        least = Words[member] < least ? Words[member] : least;
    }
    BlockLeast[block] = least;
}

void SizeWords(int count) {
    const int blocks = (count + kBlockRuns - 1) / kBlockRuns;
    Words.assign(static_cast<std::size_t>(blocks + 1) * kBlockRuns, kNoLine);
    BlockLeast.assign(static_cast<std::size_t>(blocks + 1), kNoLine);
    for (int end = blocks * kBlockRuns; end < (blocks + 1) * kBlockRuns; ++end) Words[end] = 0;
    BlockLeast[blocks] = 0;
}

// The first run from `run` on whose words are at most the bound; a number past the last run
// when there is none.
int NextRunAtMost(int run, PackedWords bound) {
    for (;;) {
        const int block_end = (run / kBlockRuns + 1) * kBlockRuns;
        while (run < block_end && Words[run] > bound) ++run;
        if (run < block_end) return run;
        int block = run / kBlockRuns;
        while (BlockLeast[block] > bound) ++block;
        run = block * kBlockRuns;
    }
}

// One buffer per run and one for the line written last.
std::unique_ptr<MergeLine[]> LineBuffers;
MergeLine* LastWritten = nullptr;
CompareKey LastWrittenKey;

void ReadNextLine(int run) {
    RunReader& reader = Readers[run];
    MergeLine& line = *reader.current;
    reader.failed = ReadTaglineLine(reader.file, line.text) != 0;
    reader.at_end = LineReaderAtEnd(reader.file);
    if (reader.file.error != 0) reader.failed = true;
    SetCurrentKey(run, MakeCompareKey(line.text.View(), line.upper));
}

// The winner's current line becomes the line written last; the run reads on into the buffer
// that held the one before.
void TakeAsLastWritten(int run) {
    std::swap(LastWritten, Readers[run].current);
    LastWrittenKey = Keys[run];
    SetCurrentKey(run, CompareKey{});
}

bool CanRead(int run) { return !Readers[run].at_end && !Readers[run].failed; }

// The new output until it replaces the old one whole; empty while there is none.
std::string TemporaryOutput;

[[noreturn]] void StopWith(const char* message, const Text& path) {
    ConsoleWrite(message);
    ConsoleWriteLine(path.View());
    if (!TemporaryOutput.empty()) DosErase(TemporaryOutput);
    StopKeepingRuns();
}

void OpenRuns(int count) {
    const std::size_t buffer = std::clamp(kRunBuffersTogether / static_cast<std::size_t>(count),
                                          kSmallestRunBuffer, kLargestRunBuffer);
    Readers = std::make_unique<RunReader[]>(static_cast<std::size_t>(count));
    LineBuffers = std::make_unique<MergeLine[]>(static_cast<std::size_t>(count) + 1);
    for (int run = 0; run < count; ++run) Readers[run].current = &LineBuffers[run];
    LastWritten = &LineBuffers[count];
    Keys.assign(static_cast<std::size_t>(count), CompareKey{});
    SizeWords(count);
    for (int run = 0; run < count; ++run) {
        const Text path = RunPath(run + 1);
        if (OpenLineReader(path.View(), Readers[run].file, buffer) != 0) {
            StopWith("Error opening ", path);
        }
        ReadNextLine(run);
        if (Readers[run].failed) StopWith("Error reading ", path);
    }
}

void CloseAndEraseRuns(int count) {
    for (int run = 0; run < count; ++run) {
        CloseLineReader(Readers[run].file);
        DosErase(RunPath(run + 1).View());
    }
    Readers.reset();
    LineBuffers.reset();
    LastWritten = nullptr;
    Keys.clear();
    Words.clear();
    BlockLeast.clear();
}

// The lowest-numbered run that holds a current line, or -1.
int FirstRunWithLine(int count) {
    for (int run = 0; run < count; ++run) {
        if (Keys[run].length > 0) return run;
    }
    return -1;
}

}  // namespace

void MergeRuns() {
    // Every run takes part: the merge is one merge of all runs in their order, whatever their
    // number (the host's limit on open files is raised for them beforehand).
    const int count = RunCount > 0 ? RunCount : 1;
    OpenRuns(count);
    // The progress step: 25000 div (n + 10), at least 1 for very many runs.
    int progress_step = 25000 / (count + 10);
    if (progress_step < 1) progress_step = 1;

    // The output is written beside its place and takes its name when it is whole.
    TextFile output;
    if (CreateFileBeside(OutputName.View(), TemporaryOutput) != 0 ||
        TextCreate(TemporaryOutput, output, kOutputBuffer) != 0) {
        // Nothing is merged, and every run stays.
        StopWith("\xFE Error: cannot create ", OutputName);
    }

    int winner = 0;
    std::int64_t merged = 0;
    LastWrittenKey = CompareKey{};
    bool done = false;
    while (!done) {
        // Copies of the winner's line in the runs after it are passed over; a run that holds
        // a smaller line becomes the winner, and the runs after it compare with that one.
        PackedWords bound = PackWords(Keys[winner]);
        for (int run = NextRunAtMost(0, bound); run < count; run = NextRunAtMost(run + 1, bound)) {
            if (run == winner || Keys[run].length == 0) continue;
            int order = CompareKeys(Keys[run], Keys[winner]);
            while (order == 0 && CanRead(run)) {
                ReadNextLine(run);
                order = CompareKeys(Keys[run], Keys[winner]);
            }
            if (order < 0) {
                winner = run;
                bound = PackWords(Keys[winner]);
            }
        }
        RunReader& best = Readers[winner];
        if (Keys[winner].length > 0) {
            if (CompareKeys(Keys[winner], LastWrittenKey) != 0) {
                TextWrite(output, best.current->text.View());
                TextWrite(output, LineEndBytes(OutputLineEnd));
                if (output.error != 0) StopWith("Error writing ", OutputName);
                ++merged;
                if (merged % progress_step == 0) {
                    ConsoleWrite("\rMerging ");
                    ConsoleWrite(RightAligned(merged, 7).View());
                }
                if (merged % 2500 == 0) ReleaseTimeSlice();
            }
            TakeAsLastWritten(winner);
        }
        while (CanRead(winner) &&
               (Keys[winner].length == 0 || CompareKeys(Keys[winner], LastWrittenKey) == 0)) {
            ReadNextLine(winner);
        }
        if (Keys[winner].length == 0) {
            int next = FirstRunWithLine(count);
            if (next < 0) {
                done = true;
            } else {
                winner = next;
            }
        }
    }

    // The output's last buffer reaches the disk here; the runs are erased only after it did.
    if (TextClose(output) != 0) StopWith("Error writing ", OutputName);
    ConsoleWrite("\rMerged ");
    ConsoleWrite(RightAligned(merged, 7).View());
    ConsoleWriteLine(" lines");
    // A run whose read failed was merged only up to there: the output lacks the rest of its
    // lines, so the old output keeps its name, the runs stay, and the stop says which.
    for (int run = 0; run < count; ++run)
        if (Readers[run].failed) StopWith("Error reading ", RunPath(run + 1));
    if (ReplaceFile(TemporaryOutput, OutputName.View()) != 0) {
        TemporaryOutput.clear();  // erased by the replacement that failed
        StopWith("Error writing ", OutputName);
    }
    TemporaryOutput.clear();
    CloseAndEraseRuns(count);
}
