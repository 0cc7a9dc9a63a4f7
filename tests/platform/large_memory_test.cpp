// Large memory: every byte of a block of each size is there to write and read back, blocks
// of a huge page and more start at a huge page, the blocks of one size do not overlap, and a
// block given back leaves none of the address space it took.
#include "platform/process/large_memory.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

constexpr std::uint64_t kHugePage = std::uint64_t{1} << 21;

TEST(LargeMemory, EveryByteOfEverySizeIsThereAndHugeBlocksAreAligned) {
    const std::uint64_t sizes[] = {0, 1, 4095, 4097, kHugePage - 1, kHugePage, kHugePage + 1, 5 * kHugePage + 12345};
    for (std::uint64_t size : sizes) {
        auto* first = static_cast<unsigned char*>(TakeLargeMemory(size));
        auto* second = static_cast<unsigned char*>(TakeLargeMemory(size));
        ASSERT_NE(first, nullptr) << size;
        ASSERT_NE(second, nullptr) << size;
        if (size >= kHugePage) {
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(first) % kHugePage, 0u) << size;
        }
        std::memset(first, 0xA5, size);
        std::memset(second, 0x5A, size);
        for (std::uint64_t at = 0; at < size; at += size / 64 + 1) {
            ASSERT_EQ(first[at], 0xA5) << size << " at " << at;
            ASSERT_EQ(second[at], 0x5A) << size << " at " << at;
        }
        if (size > 0) {
            EXPECT_EQ(first[size - 1], 0xA5) << size;
            EXPECT_EQ(second[size - 1], 0x5A) << size;
        }
        GiveBackLargeMemory(first, size);
        GiveBackLargeMemory(second, size);
    }
}

// The process's mapped bytes, read without the heap so that the reading maps nothing itself.
std::uint64_t MappedBytes() {
    char status[8192];
    const int handle = open("/proc/self/status", O_RDONLY | O_CLOEXEC);
    if (handle < 0) return 0;
    const ssize_t length = read(handle, status, sizeof status - 1);
    close(handle);
    if (length <= 0) return 0;
    status[length] = 0;
    const char* line = std::strstr(status, "VmSize:");
    return line == nullptr ? 0 : std::strtoull(line + 7, nullptr, 10) * 1024;
}

TEST(LargeMemory, ABlockGivenBackLeavesNoAddressSpaceTaken) {
    const std::uint64_t sizes[] = {1, kHugePage - 1, kHugePage, 3 * kHugePage + 1};
    for (std::uint64_t size : sizes) {
        const std::uint64_t before = MappedBytes();
        ASSERT_GT(before, 0u);
        for (int round = 0; round < 8; ++round) GiveBackLargeMemory(TakeLargeMemory(size), size);
        EXPECT_EQ(MappedBytes(), before) << size;
    }
}

}  // namespace
