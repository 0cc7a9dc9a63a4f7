#include "sorter/chunk_order.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "sorter/byte_words.h"

namespace {

int SlotLine(std::uint32_t slot) { return static_cast<int>(slot & ((1u << kLineBits) - 1)); }
std::uint32_t SlotRank(std::uint32_t slot) { return slot >> kLineBits; }

// Slot x sorts before slot y.
bool Before(std::uint32_t x, std::uint32_t y) { return SlotRank(x) < SlotRank(y); }

// Slots 1..N get lines 1..N in their order, each with its rank.
void RankLines(Chunk& chunk) {
    const int count = chunk.count;
    const CompareKey* lines = chunk.lines;
    for (int line = 1; line <= count; ++line) chunk.rank_order[line - 1] = {lines[line].high, lines[line].low, line};
    std::sort(chunk.rank_order, chunk.rank_order + count, [lines](const RankedLine& a, const RankedLine& b) {
        if (a.high != b.high) return a.high < b.high;
        if (a.low != b.low) return a.low < b.low;
        return CompareKeys(lines[a.line], lines[b.line]) < 0;
    });
    std::uint32_t rank = 0;
    for (int position = 0; position < count; ++position) {
        const int line = chunk.rank_order[position].line;
        if (position > 0 && CompareKeys(lines[chunk.rank_order[position - 1].line], lines[line]) != 0) {
            ++rank;
        }
        chunk.slots[line] = (rank << kLineBits) | static_cast<std::uint32_t>(line);
    }
}

bool RangeInOrder(const Chunk& chunk, int lo, int hi) {
    for (int k = lo; k < hi; ++k) {
        if (Before(chunk.slots[k + 1], chunk.slots[k])) return false;
    }
    return true;
}

// For a range of slots in order: the first and last position of the group of equal lines
// around each position (within the range), and the count of equal neighbours in the range up
// to each position. An exchange of two equal lines changes none of them, so they hold while
// the steps below work on the range.
void MeasureRangeInOrder(Chunk& chunk, int lo, int hi) {
    const std::uint32_t* slots = chunk.slots;
    chunk.equal_neighbours[lo] = 0;
    chunk.group_first[lo] = lo;
    for (int k = lo + 1; k <= hi; ++k) {
        const bool equal = SlotRank(slots[k]) == SlotRank(slots[k - 1]);
        chunk.equal_neighbours[k] = chunk.equal_neighbours[k - 1] + (equal ? 1 : 0);
        chunk.group_first[k] = equal ? chunk.group_first[k - 1] : k;
    }
    chunk.group_last[hi] = hi;
    for (int k = hi - 1; k >= lo; --k) {
        const bool equal = SlotRank(slots[k]) == SlotRank(slots[k + 1]);
        chunk.group_last[k] = equal ? chunk.group_last[k + 1] : k;
    }
}

// QuickSortRange's exact steps on a range that is in order. The i scan stops at the first
// line equal to the pivot, the j scan at the last, and the exchanges walk inwards over that
// group of equal lines, reversing it; i and j end just past its middle. Every other line
// stays, so a range without equal neighbours is left as it is, down to its smallest parts.
void QuickSortRangeInOrder(Chunk& chunk, int lo, int hi) {
    if (chunk.equal_neighbours[hi] == chunk.equal_neighbours[lo]) return;
    const int m = (lo + hi) / 2;
    const int first = std::max(lo, chunk.group_first[m]);
    const int last = std::min(hi, chunk.group_last[m]);
    std::reverse(chunk.slots + first, chunk.slots + last + 1);
    const int exchanges = (last - first + 2) / 2;
    const int i = first + exchanges;
    const int j = last - exchanges;
    if (lo < j) QuickSortRangeInOrder(chunk, lo, j);
    if (i < hi) QuickSortRangeInOrder(chunk, i, hi);
}

// One pass of the sort over lo..hi. The pivot is the slot at position m at the moment of each
// comparison, not a copy: when position m takes part in an exchange, later comparisons use the
// line that moved there. So one pass does not always leave the range in order, and the order
// in which equal lines end up (which of them survives) is the one these exact steps give. A
// range found in order takes the same steps in a shorter form.
void QuickSortRange(Chunk& chunk, int lo, int hi) {
    if (RangeInOrder(chunk, lo, hi)) {
        MeasureRangeInOrder(chunk, lo, hi);
        QuickSortRangeInOrder(chunk, lo, hi);
        return;
    }
    std::uint32_t* slots = chunk.slots;
    int i = lo;
    int j = hi;
    const int m = (lo + hi) / 2;
    do {
        while (Before(slots[i], slots[m])) ++i;
        while (Before(slots[m], slots[j])) --j;
        if (i <= j) {
            std::swap(slots[i], slots[j]);
            ++i;
            --j;
        }
    } while (i <= j);
    if (lo < j) QuickSortRange(chunk, lo, j);
    if (i < hi) QuickSortRange(chunk, i, hi);
}

int CountInversions(const Chunk& chunk) {
    int inversions = 0;
    for (int k = 1; k < chunk.count; ++k) {
        if (Before(chunk.slots[k + 1], chunk.slots[k])) ++inversions;
    }
    return inversions;
}

// Of each group of adjacent equal lines the first stays; the others become empty slots.
void RemoveDuplicates(Chunk& chunk) {
    const int count = chunk.count;
    int k = 1;
    while (k < count) {
        int step = 1;
        while (k + step <= count && SlotRank(chunk.slots[k + step]) == SlotRank(chunk.slots[k])) {
            chunk.lines[SlotLine(chunk.slots[k + step])].length = 0;
            ++step;
        }
        k += step;
    }
}

// The cleaning of one line where its text stands, and its compared form. Eight bytes at a
// time: NUL, TAB and FFh become blanks, and whether any byte is above a blank is noted.
void CleanLine(Chunk& chunk, int number) {
    CompareKey& line = chunk.lines[number];
    char* text = chunk.texts[number];
    std::size_t length = line.length;
    std::uint64_t above_blank = 0;
    std::size_t position = 0;
    for (; position + 8 <= length; position += 8) {
        std::uint64_t word = LoadWord(text + position);
        const std::uint64_t odd = ZeroBytes(word) | BytesEqualTo(word, 0x09) | BytesEqualTo(word, 0xFF);
        if (odd != 0) {
            const std::uint64_t whole_bytes = (odd >> 7) * 0xFF;
            word = (word & ~whole_bytes) | (kByteOnes * ' ' & whole_bytes);
            std::memcpy(text + position, &word, 8);
        }
        above_blank |= BytesAboveBlank(word);
    }
    for (; position < length; ++position) {
        const auto byte = static_cast<unsigned char>(text[position]);
        if (byte == 0x00 || byte == 0x09 || byte == 0xFF) text[position] = ' ';
        if (static_cast<unsigned char>(text[position]) > 0x20) above_blank = 1;
    }
    while (length > 0 && text[length - 1] == ' ') --length;
    // Blanks at the end are not above 20h, so what they leave decides the same.
    if (above_blank == 0) length = 0;
    line = MakeCompareKey(std::string_view(text, length));
}

}  // namespace

void ClearChunk(Chunk& chunk) {
    chunk.count = 0;
    chunk.run_starts.reserve(kChunkLines);
    chunk.run_lengths.reserve(kChunkLines);
    chunk.pass_inversions.clear();
}

void KeepLine(Chunk& chunk, char* text, std::size_t length) {
    ++chunk.count;
    chunk.lines[chunk.count].length = length;
    chunk.texts[chunk.count] = text;
}

void SortChunk(Chunk& chunk, std::string_view line_end) {
    for (int line = 1; line <= chunk.count; ++line) CleanLine(chunk, line);
    RankLines(chunk);
    int inversions = CountInversions(chunk);
    while (inversions > 0) {
        chunk.pass_inversions.push_back(inversions);
        QuickSortRange(chunk, 1, chunk.count);
        inversions = CountInversions(chunk);
    }
    RemoveDuplicates(chunk);
    chunk.run_starts.clear();
    chunk.run_lengths.clear();
    char* run = chunk.run_bytes;
    for (int slot = 1; slot <= chunk.count; ++slot) {
        const int number = SlotLine(chunk.slots[slot]);
        const std::size_t length = chunk.lines[number].length;
        if (length == 0) continue;
        chunk.run_starts.push_back(static_cast<std::uint32_t>(run - chunk.run_bytes));
        chunk.run_lengths.push_back(static_cast<std::uint8_t>(length));
        std::memcpy(run, chunk.texts[number], length);
        std::memcpy(run + length, line_end.data(), line_end.size());
        run += length + line_end.size();
    }
    chunk.run_size = static_cast<std::size_t>(run - chunk.run_bytes);
    chunk.written = static_cast<int>(chunk.run_starts.size());
}
