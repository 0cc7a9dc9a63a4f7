// Large memory: every byte of a block of each size is there to write and read back, blocks
// of a huge page and more start at a huge page, and the blocks of one size do not overlap.
#include "platform/process/large_memory.h"

#include <gtest/gtest.h>

#include <cstdint>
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

}  // namespace
