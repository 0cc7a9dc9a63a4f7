// The lines of a tagline file kept in one block: their texts one after another and where each
// one begins. A file of tens of thousands of lines then costs two allocations rather than one
// per line, and its memory comes from the system in large pages, so that keeping the loaded
// file beside the store and giving it back at the end take a few page faults.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct TaglineLinesRelease {
    std::uint64_t size = 0;
    void operator()(char* memory) const;
};

// Moves but is not copied: the block has one owner.
struct TaglineLines {
    std::unique_ptr<char[], TaglineLinesRelease> bytes;  // none while no line is kept
    std::uint64_t used = 0;                              // bytes of bytes that hold lines
    std::vector<std::uint64_t> starts;                   // where each line begins in bytes
};

// Room for count lines of text_bytes in all, made ahead so that the appends do not move them.
// Like the appends, throws std::bad_alloc when the system has no memory for it, as a vector
// of strings would.
void ReserveLines(TaglineLines& lines, std::uint64_t text_bytes, std::size_t count);
void AppendLine(TaglineLines& lines, std::string_view line);
std::size_t LineCount(const TaglineLines& lines);
std::string_view LineAt(const TaglineLines& lines, std::size_t index);
// Each line as a string of its own, for the merge of a save.
std::vector<std::string> LinesOf(const TaglineLines& lines);
TaglineLines PackedLines(const std::vector<std::string>& lines);
