// The memory budget's setting: a number of bytes, or of KiB, MiB or GiB with K, M or G; every
// other text (a sign, another unit, nothing, a number beyond 64 bits) is no size.
#include <gtest/gtest.h>

#include <cstdint>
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

}  // namespace
