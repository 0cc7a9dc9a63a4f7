// Big blocks of memory taken from the system directly, in huge pages where it gives them:
// filling tens of megabytes then costs a few hundred page faults instead of tens of
// thousands, and giving it back is as cheap. The sorter keeps whole files and its chunk
// records in such blocks.
#pragma once

#include <cstdint>

// The size of the system's large pages: a block of whole large pages is taken in them.
constexpr std::uint64_t kLargeMemoryPage = std::uint64_t{1} << 21;

// Memory for size bytes, fresh from the system and so zero until written, or nullptr when
// there is none.
void* TakeLargeMemory(std::uint64_t size);
// Gives back memory that TakeLargeMemory gave for the same size.
void GiveBackLargeMemory(void* memory, std::uint64_t size);
