#include "platform/process/large_memory.h"

#include <sys/mman.h>

#include <cstddef>

namespace {

std::uint64_t RoundedUp(std::uint64_t size, std::uint64_t unit) { return (size + unit - 1) / unit * unit; }

// The block as mapped: below a huge page it is the size in small pages; from a huge page on,
// whole huge pages, so that no page at either end is a small one.
std::uint64_t MappedSize(std::uint64_t size) {
    return size < kLargeMemoryPage ? RoundedUp(size == 0 ? 1 : size, 4096) : RoundedUp(size, kLargeMemoryPage);
}

}  // namespace

void* TakeLargeMemory(std::uint64_t size) {
    const std::uint64_t mapped = MappedSize(size);
    if (mapped < kLargeMemoryPage) {
        void* memory = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        return memory == MAP_FAILED ? nullptr : memory;
    }
    // A huge page must start at a multiple of its size: one huge page more is mapped, and
    // what lies outside the aligned block is given back at once.
    void* reserved = mmap(nullptr, mapped + kLargeMemoryPage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (reserved == MAP_FAILED) return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(reserved);
    const std::uintptr_t aligned = RoundedUp(start, kLargeMemoryPage);
    if (aligned > start) munmap(reserved, aligned - start);
    const std::uint64_t after = start + mapped + kLargeMemoryPage - (aligned + mapped);
    if (after > 0) munmap(reinterpret_cast<void*>(aligned + mapped), after);
    // Only advice: where the system has no huge pages to give, small ones serve.
    madvise(reinterpret_cast<void*>(aligned), mapped, MADV_HUGEPAGE);
    return reinterpret_cast<void*>(aligned);
}

void GiveBackLargeMemory(void* memory, std::uint64_t size) {
    if (memory != nullptr) munmap(memory, MappedSize(size));
}
