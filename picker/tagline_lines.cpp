/*
 * Appends texts end to end in one growing block and records in starts where each begins; no
 * separators or lengths are stored, so a line's end comes from its neighbour's start or, for the
 * last, from used. The size of the block lives in its deleter, which serves both as the capacity
 * and as the size to give back. Growing moves the block, so a view from LineAt holds only until
 * the next growth.
 */
#include "picker/tagline_lines.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/process/large_memory.h"

namespace {

// From half a large page on, a block is made whole large pages: one page fault and one clear
// of the page, where small pages would fault once for every 4 KB of it.
std::uint64_t BlockSize(std::uint64_t bytes) {
    if (bytes < kLargeMemoryPage / 2) return std::max<std::uint64_t>(bytes, 4096);
    return (bytes + kLargeMemoryPage - 1) / kLargeMemoryPage * kLargeMemoryPage;
}

std::uint64_t Capacity(const TaglineLines& lines) { return lines.bytes ? lines.bytes.get_deleter().size : 0; }

// Moves the lines into a block of at least bytes.
void GrowTo(TaglineLines& lines, std::uint64_t bytes) {
    const std::uint64_t size = BlockSize(bytes);
    auto* memory = static_cast<char*>(TakeLargeMemory(size));
    if (memory == nullptr) throw std::bad_alloc();
    std::unique_ptr<char[], TaglineLinesRelease> grown(memory, TaglineLinesRelease{size});
    if (lines.used > 0) std::memcpy(grown.get(), lines.bytes.get(), lines.used);
    // The old block goes back only here, after its bytes were copied; pointer and size move
    // together, so each block is released with its own size.
    lines.bytes = std::move(grown);
}

}  // namespace

void TaglineLinesRelease::operator()(char* memory) const { GiveBackLargeMemory(memory, size); }

void ReserveLines(TaglineLines& lines, std::uint64_t text_bytes, std::size_t count) {
    if (text_bytes > Capacity(lines)) GrowTo(lines, text_bytes);
    lines.starts.reserve(count);
}

void AppendLine(TaglineLines& lines, std::string_view line) {
    const std::uint64_t needed = lines.used + line.size();
    // Doubling keeps the copying rare: with 4096 bytes full, a line of 10 asks for max(4106,
    // 8192), so 8192. An empty first line needs 0 bytes and takes no block.
    if (needed > Capacity(lines)) GrowTo(lines, std::max(needed, 2 * Capacity(lines)));
    lines.starts.push_back(lines.used);
    if (!line.empty()) std::memcpy(lines.bytes.get() + lines.used, line.data(), line.size());
    lines.used = needed;
}

std::size_t LineCount(const TaglineLines& lines) { return lines.starts.size(); }

std::string_view LineAt(const TaglineLines& lines, std::size_t index) {
    const std::uint64_t start = lines.starts[index];
    // For "ab", "" and "cde" the starts are 0, 2, 2 and used is 5: the second line spans 2 to 2,
    // the last 2 to 5.
    const std::uint64_t end = index + 1 < lines.starts.size() ? lines.starts[index + 1] : lines.used;
    return std::string_view(lines.bytes.get() + start, end - start);
}

std::vector<std::string> LinesOf(const TaglineLines& lines) {
    std::vector<std::string> each;
    each.reserve(LineCount(lines));
    for (std::size_t i = 0; i < LineCount(lines); ++i) each.emplace_back(LineAt(lines, i));
    return each;
}

TaglineLines PackedLines(const std::vector<std::string>& lines) {
    TaglineLines packed;
    std::uint64_t bytes = 0;
    for (const std::string& line : lines) bytes += line.size();
    ReserveLines(packed, bytes, lines.size());
    for (const std::string& line : lines) AppendLine(packed, line);
    return packed;
}
