// The memory budget's setting: a number of bytes, or of KiB, MiB or GiB with K, M or G; every
// other text (a sign, another unit, nothing, a number beyond 64 bits) is no size. The room a
// program has is held to what an address-space limit leaves it.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/process/memory_budget.h"

namespace {

TEST(MemoryBudget, ASettingIsBytesOrKiBMiBGiB) {
    struct Case {
        std::string text;
        bool valid;
        std::uint64_t bytes;
    };
    const Case cases[] = {
        {"1", true, 1},
        {"65536", true, 65536},
        {"64K", true, 64u << 10},
        {"64k", true, 64u << 10},
        {"3M", true, 3u << 20},
        {"2G", true, std::uint64_t{2} << 30},
        {"18446744073709551615", true, 18446744073709551615u},
        {"", false, 0},
        {"K", false, 0},
        {"-5", false, 0},
        {"+5", false, 0},
        {"12Q", false, 0},
        {"1KB", false, 0},
        {"1 M", false, 0},
        {"18446744073709551616", false, 0},
        {"17179869184G", false, 0},
    };
    for (const Case& c : cases) {
        std::uint64_t bytes = 0;
        EXPECT_EQ(ParseMemorySize(c.text, bytes), c.valid) << "\"" << c.text << "\"";
        if (c.valid) {
            EXPECT_EQ(bytes, c.bytes) << c.text;
        }
    }
}

// Lowers the soft address-space limit for the life of the record and puts it back after.
struct LoweredAddressSpace {
    rlimit before{};
    bool lowered = false;
    explicit LoweredAddressSpace(std::uint64_t bytes) {
        if (getrlimit(RLIMIT_AS, &before) != 0) return;
        rlimit lower = before;
        lower.rlim_cur = bytes;
        lowered = setrlimit(RLIMIT_AS, &lower) == 0;
    }
    ~LoweredAddressSpace() {
        if (lowered) setrlimit(RLIMIT_AS, &before);
    }
    LoweredAddressSpace(const LoweredAddressSpace&) = delete;
    LoweredAddressSpace& operator=(const LoweredAddressSpace&) = delete;
};

std::uint64_t MappedBytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmSize:", 0) != 0) continue;
        std::istringstream value(line.substr(7));
        std::uint64_t kilobytes = 0;
        value >> kilobytes;
        return kilobytes * 1024;
    }
    return 0;
}

TEST(MemoryBudget, AnAddressSpaceLimitBoundsTheRoom) {
    constexpr std::uint64_t kHeadroom = std::uint64_t{64} << 20;
    const std::uint64_t mapped = MappedBytes();
    ASSERT_GT(mapped, 0u);
    MemoryRoom room;
    {
        LoweredAddressSpace limit(mapped + kHeadroom);
        ASSERT_TRUE(limit.lowered);
        room = AvailableMemory();
    }
    // What is mapped moves a little between the two readings.
    EXPECT_LE(room.bytes, 2 * kHeadroom);
    EXPECT_TRUE(room.address_space_bound);
}

}  // namespace
