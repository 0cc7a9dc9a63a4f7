// ReadIniInteger: the conversion rules, the 16-bit wrap, and the default's own path.
#include <cstdint>

#include "tests/settings/ini_fixture.h"

namespace {

struct IntegerCase {
    // An empty string is not the same as nullptr: it writes "n=", an entry that exists but holds
    // no number.
    const char* stored;  // nullptr: no entry
    std::int32_t default_value;
    std::int32_t expected;
};

using IniIntegerTest = IniFileTest;

TEST_F(IniIntegerTest, ConversionRules) {
    // A number that fits 32 bits is cut to its low 16 and read as signed: 40000 - 65536 = -25536.
    // One past 32 bits, such as 2147483648, does not convert and gives the default. That default
    // comes back unwrapped for "12x" (40000), but wraps to -25536 when the entry is missing.
    const IntegerCase cases[] = {
        {"12", 7, 12},           {" 12", 7, 12},          {"   -12", 7, -12},
        {"+12", 7, 12},          {"-12", 7, -12},         {"$1F", 7, 31},
        {"$1f", 7, 31},          {"-$10", 7, -16},        {"+$ff", 7, 255},
        {"12x", 7, 7},           {"", 7, 7},              {"12 ", 7, 7},
        {"1 2", 7, 7},           {"- 12", 7, 7},          {"$", 7, 7},
        {"-", 7, 7},             {"$G", 7, 7},            {"0x1F", 7, 7},
        {"1F", 7, 7},            {"\t12", 7, 7},          {"12.0", 7, 7},
        {"40000", 7, -25536},    {"32767", 7, 32767},     {"32768", 7, -32768},
        {"-32769", 7, 32767},    {"65536", 7, 0},         {"$FFFF", 7, -1},
        {"2147483647", 7, -1},   {"-2147483648", 7, 0},   {"2147483648", 7, 7},
        {"-2147483649", 7, 7},   {"$FFFFFFFF", 7, -1},    {"$100000000", 7, 7},
        {"99999999999", 7, 7},   {"12x", 40000, 40000},   {nullptr, 40000, -25536},
        {nullptr, 23, 23},       {nullptr, -5, -5},
    };
    for (const IntegerCase& test : cases) {
        // Without this the store could answer from the lines cached for the case before.
        ReleaseIniCache(store);
        WriteIni(test.stored ? std::string("[S]\r\nn=") + test.stored + "\r\n" : std::string("[S]\r\n"));
        // No case expects 99, so a call that leaves the value unset fails.
        std::int32_t value = 99;
        ReadIniInteger(store, File(), "S", "n", value, test.default_value);
        EXPECT_EQ(value, test.expected) << (test.stored ? test.stored : "(missing)") << " default "
                                        << test.default_value;
    }
}

TEST_F(IniIntegerTest, ResultIsThatOfTheStringRead) {
    WriteIni("[S]\r\nn=12x\r\n");
    std::int32_t value = 0;
    // The result matches the text's length, not the number: "12x" has 3 characters though it does
    // not convert, and the default -100 has 4 as text.
    EXPECT_EQ(ReadIniInteger(store, File(), "S", "n", value, 5), 3);
    EXPECT_EQ(ReadIniInteger(store, File(), "S", "missing", value, -100), 4);
}

}  // namespace
