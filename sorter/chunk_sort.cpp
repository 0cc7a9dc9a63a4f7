#include "sorter/chunk_sort.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "platform/console.h"
#include "platform/files.h"
#include "platform/runtime.h"
#include "platform/timeslice.h"
#include "sorter/compare.h"
#include "sorter/number_text.h"
#include "sorter/run_state.h"

namespace {

constexpr int kChunkLines = 10000;
constexpr std::size_t kLineLength = 255;
constexpr std::size_t kFileBuffer = 65536;

// The lines of one chunk, 1 to N, in the order they were read, each in its compared form
// (length 0: an empty slot). The texts stay where they were stored in the arena.
CompareKey Lines[kChunkLines + 1];
// The arena of one chunk: the cleaned texts, and at the same offsets their compared forms.
// It holds a full chunk of the longest lines, so storing a line never fails.
char ArenaTexts[kChunkLines * kLineLength];
char ArenaUppers[kChunkLines * kLineLength];
std::size_t ArenaUsed = 0;

// The slot table that the sort rearranges: slot k holds (rank << 14) | line number. Ranks
// number the distinct lines of the chunk in the order of CompareLines, equal lines sharing
// one rank, so comparing ranks gives exactly what CompareLines gives for the two lines and
// the sort runs its exact steps on small numbers.
constexpr int kLineBits = 14;
static_assert(kChunkLines < (1 << kLineBits), "a line number fits below the rank");
std::uint32_t Slots[kChunkLines + 1];
int SlotOrder[kChunkLines];

int SlotLine(std::uint32_t slot) { return static_cast<int>(slot & ((1u << kLineBits) - 1)); }

std::string_view LineText(const CompareKey& line) {
    return std::string_view(ArenaTexts + (line.upper - ArenaUppers), line.length);
}

// Slot x sorts before slot y.
bool Before(std::uint32_t x, std::uint32_t y) { return (x >> kLineBits) < (y >> kLineBits); }

// Slots 1..N get lines 1..N in their order, each with its rank.
void RankLines(int count) {
    for (int line = 1; line <= count; ++line) SlotOrder[line - 1] = line;
    std::sort(SlotOrder, SlotOrder + count,
              [](int a, int b) { return CompareKeys(Lines[a], Lines[b]) < 0; });
    std::uint32_t rank = 0;
    for (int position = 0; position < count; ++position) {
        const int line = SlotOrder[position];
        if (position > 0 && CompareKeys(Lines[SlotOrder[position - 1]], Lines[line]) != 0) ++rank;
        Slots[line] = (rank << kLineBits) | static_cast<std::uint32_t>(line);
    }
}


// Stores PendingLine, cleaned, in slot number: NUL, TAB and FFh become blanks, blanks at the
// end go, and a line with no byte above 20h becomes an empty slot. Leading blanks remain.
void StoreLine(int number) {
    char* text = ArenaTexts + ArenaUsed;
    std::size_t length = PendingLine.size();
    for (std::size_t position = 0; position < length; ++position) {
        unsigned char byte = PendingLine.Byte(position);
        if (byte == 0x00 || byte == 0x09 || byte == 0xFF) byte = ' ';
        text[position] = static_cast<char>(byte);
    }
    while (length > 0 && text[length - 1] == ' ') --length;
    bool visible = false;
    for (std::size_t position = 0; position < length && !visible; ++position) {
        visible = static_cast<unsigned char>(text[position]) > 0x20;
    }
    if (!visible) length = 0;
    Lines[number] = MakeCompareKey(std::string_view(text, length), ArenaUppers + ArenaUsed);
    ArenaUsed += length;
}

// The runs written so far stay in the work directory; the one being filled is closed as it is.
[[noreturn]] void StopReading(TextFile* run, const Text& name) {
    ConsoleWrite(" error reading file ");
    ConsoleWriteLine(name.View());
    if (run != nullptr) TextClose(*run);
    ProgramExit(1);
}

// Reads the next line of the input into PendingLine; a failed read stops the program.
void ReadPendingLine(TextFile& input, TextFile* run, const Text& name) {
    if (TextReadLine(input, PendingLine, LineRule::kTagline) != 0) StopReading(run, name);
}

bool InputAtEnd(TextFile& input, TextFile* run, const Text& name) {
    bool at_end = TextEof(input);
    if (input.error != 0) StopReading(run, name);
    return at_end;
}

// Fills slots 1..N from the input; returns N. The line that does not fit stays in
// PendingLine and starts the next chunk.
int FillChunk(TextFile& input, TextFile* run, const Text& name) {
    int count = 0;
    if (PendingLine.empty()) ReadPendingLine(input, run, name);
    while (count < kChunkLines) {
        ++count;
        StoreLine(count);
        PendingLine.Clear();
        if (InputAtEnd(input, run, name)) break;
        ReadPendingLine(input, run, name);
    }
    return count;
}

int Rank(int position) { return static_cast<int>(Slots[position] >> kLineBits); }

// For a range of slots already in order: the first and last position of the group of equal
// lines around each position (within the range), and the count of neighbours in the range
// that are equal up to each position. An exchange of two equal lines leaves all three as they
// are, so they hold while the steps below work on the range.
int GroupFirst[kChunkLines + 1];
int GroupLast[kChunkLines + 1];
int EqualNeighbours[kChunkLines + 1];

bool RangeInOrder(int lo, int hi) {
    for (int k = lo; k < hi; ++k) {
        if (Before(Slots[k + 1], Slots[k])) return false;
    }
    return true;
}

void MeasureRangeInOrder(int lo, int hi) {
    EqualNeighbours[lo] = 0;
    GroupFirst[lo] = lo;
    for (int k = lo + 1; k <= hi; ++k) {
        const bool equal = Rank(k) == Rank(k - 1);
        EqualNeighbours[k] = EqualNeighbours[k - 1] + (equal ? 1 : 0);
        GroupFirst[k] = equal ? GroupFirst[k - 1] : k;
    }
    GroupLast[hi] = hi;
    for (int k = hi - 1; k >= lo; --k) GroupLast[k] = Rank(k) == Rank(k + 1) ? GroupLast[k + 1] : k;
}

// QuickSortRange's exact steps on a range that is in order. The i scan stops at the first
// line equal to the pivot, the j scan at the last, and the exchanges then walk inwards over
// that group of equal lines, reversing it; i and j end just past its middle. Every other
// line stays, so a range without equal neighbours is left as it is, down to its smallest
// part.
void QuickSortRangeInOrder(int lo, int hi) {
    if (EqualNeighbours[hi] == EqualNeighbours[lo]) return;
    const int m = (lo + hi) / 2;
    const int first = std::max(lo, GroupFirst[m]);
    const int last = std::min(hi, GroupLast[m]);
    std::reverse(Slots + first, Slots + last + 1);
    const int exchanges = (last - first + 2) / 2;
    const int i = first + exchanges;
    const int j = last - exchanges;
    if (lo < j) QuickSortRangeInOrder(lo, j);
    if (i < hi) QuickSortRangeInOrder(i, hi);
}

// One pass of the sort. The pivot is the slot at position m at the moment of each comparison,
// not a copy: when position m takes part in an exchange, later comparisons use the line that
// moved there. So one pass does not always leave the range in order, and the order in which
// equal lines end up (which of them survives) is the one these exact steps give. A range
// found in order takes the same steps in a shorter form.
void QuickSortRange(int lo, int hi) {
    if (RangeInOrder(lo, hi)) {
        MeasureRangeInOrder(lo, hi);
        QuickSortRangeInOrder(lo, hi);
        return;
    }
    int i = lo;
    int j = hi;
    const int m = (lo + hi) / 2;
    do {
        while (Before(Slots[i], Slots[m])) ++i;
        while (Before(Slots[m], Slots[j])) --j;
        if (i <= j) {
            std::swap(Slots[i], Slots[j]);
            ++i;
            --j;
        }
    } while (i <= j);
    if (lo < j) QuickSortRange(lo, j);
    if (i < hi) QuickSortRange(i, hi);
}

int CountInversions(int count) {
    int inversions = 0;
    for (int k = 1; k < count; ++k) {
        if (Before(Slots[k + 1], Slots[k])) ++inversions;
    }
    return inversions;
}

void ShowSortStatus(const FixedText<79>& prefix, int passes, int inversions) {
    ConsoleWrite("\r");
    ConsoleWrite(prefix.View());
    ConsoleWrite(RightAligned(passes, 5).View());
    ConsoleWrite(" ");
    ConsoleWrite(RightAligned(inversions, 5).View());
}

// Passes of QuickSortRange until no slot sorts before the one in front of it.
void SortChunk(int count) {
    FixedText<79> prefix = "\xFE ";
    // Said as a view no longer than the field, which the compiler cannot see from the length.
    prefix += DisplayName.View().substr(0, FixedText<12>::kMax);
    prefix += ":";
    prefix += RunNumberText(RunCount);
    prefix += "  ";
    prefix += RightAligned(count, 5);
    prefix += " lines   Sorting ";
    // An eight-bit count, as shown; every pass removes at least one inversion, so the
    // passes end.
    std::uint8_t passes = 0;
    RankLines(count);
    int inversions = CountInversions(count);
    while (inversions > 0) {
        ShowSortStatus(prefix, passes, inversions);
        ++passes;
        QuickSortRange(1, count);
        inversions = CountInversions(count);
    }
    ShowSortStatus(prefix, passes, 0);
}

// Of each group of adjacent equal lines the first stays; the others become empty slots.
void RemoveDuplicates(int count) {
    int k = 1;
    while (k < count) {
        int step = 1;
        while (k + step <= count && (Slots[k + step] >> kLineBits) == (Slots[k] >> kLineBits)) {
            Lines[SlotLine(Slots[k + step])].length = 0;
            ++step;
        }
        k += step;
    }
}

[[noreturn]] void StopWriting(const Text& run_path) {
    ConsoleWrite("Error writing ");
    ConsoleWriteLine(run_path.View());
    ProgramExit(1);
}

}  // namespace

void SortInputFile(const Text& name) {
    TextFile input;
    if (TextOpenRead(name.View(), input, kFileBuffer) != 0) {
        ConsoleWrite(" error opening file ");
        ConsoleWriteLine(name.View());
        ReleaseTimeSlice();
        return;
    }
    while (!InputAtEnd(input, nullptr, name) || !PendingLine.empty()) {
        ++RunCount;
        const Text run_path = RunPath(RunCount);
        ConsoleWrite(DisplayName.View());
        ConsoleWrite(":");
        ConsoleWrite(RunNumberText(RunCount).View());
        ConsoleWrite("  ");
        TextFile run;
        if (TextCreate(run_path.View(), run, kFileBuffer) != 0) {
            ConsoleWrite(" error creating file ");
            ConsoleWriteLine(run_path.View());
            ProgramExit(1);
        }
        const int count = FillChunk(input, &run, name);
        TotalInput += count;
        ConsoleWrite(RightAligned(count, 5).View());
        ConsoleWrite(" lines");
        SortChunk(count);
        RemoveDuplicates(count);
        int written = 0;
        for (int slot = 1; slot <= count; ++slot) {
            const CompareKey& line = Lines[SlotLine(Slots[slot])];
            if (line.length > 0) {
                TextWriteLine(run, LineText(line));
                ++written;
            }
            if (run.error != 0) StopWriting(run_path);
        }
        ConsoleWrite("   ");
        ConsoleWrite(RightAligned(written, 5).View());
        ConsoleWriteLine(" lines");
        TotalSorted += written;
        ArenaUsed = 0;
        // The buffer's last part reaches the disk only here; a failure is a failed write.
        if (TextClose(run) != 0) StopWriting(run_path);
    }
    TextClose(input);
    ReleaseTimeSlice();
}
