// Blanks removed, ROT13, the time text with an injected time, zero padding and percentages.
#include "util/transforms.h"

#include <gtest/gtest.h>

#include <string>

#include "util/country.h"

namespace {

// Only the blank is removed: the tab in "a\tb" stays.
TEST(TransformTest, RemoveSpacesRemovesBlanksOnly) {
    struct Case {
        std::string input, expected;
    } cases[] = {
        {" a b  c ", "abc"}, {"    ", ""}, {"", ""}, {"a\tb", "a\tb"}, {"Q L K", "QLK"},
    };
    for (const Case& c : cases) EXPECT_EQ(RemoveSpaces(Text(c.input)).Str(), c.expected) << "[" << c.input << "]";
}

// The row with "@", "[", "`" and "{" holds the characters right next to the letter ranges, where a
// bound off by one would show; the code-page letters after them must stay as they are too.
TEST(TransformTest, Rot13TurnsLettersOnly) {
    struct Case {
        std::string input, expected;
    } cases[] = {
        {"Hello, World!", "Uryyb, Jbeyq!"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "NOPQRSTUVWXYZABCDEFGHIJKLM"},
        {"abcdefghijklmnopqrstuvwxyz", "nopqrstuvwxyzabcdefghijklm"},
        {"0123 @[`{ \x8e\x84\x82", "0123 @[`{ \x8e\x84\x82"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Rot13(Text(c.input)).Str(), c.expected) << "[" << c.input << "]";
}

TEST(TransformTest, Rot13TwiceGivesEveryByteBack) {
    Text all;
    // Codes 0 to 254 make 255 characters, which just fills a Text; FFh is not among them.
    for (int code = 0; code < 255; ++code) all += static_cast<char>(code);
    // Two turns of 13 make 26, a whole alphabet, so letters come back and all else never moved.
    EXPECT_EQ(Rot13(Rot13(all)), all);
}

// Hours above 12 lose 12 (13 gives " 1", 23 gives "11"), while 0 and 12 stay as they are; "p"
// starts at 12. A one-digit hour is filled with a blank, minutes and seconds with a zero, so the
// text is 9 characters long.
TEST(TimeTextTest, TwelveHourFormWithTheCountrySeparator) {
    struct Case {
        int hours, minutes, seconds;
        char separator;
        std::string expected;
    } cases[] = {
        {9, 5, 7, ':', " 9:05:07a"},
        {13, 45, 0, ':', " 1:45:00p"},
        {0, 10, 0, ':', " 0:10:00a"},  // after midnight: 0, not 12
        {12, 0, 0, ':', "12:00:00p"},  // noon
        {11, 59, 59, ':', "11:59:59a"},
        {23, 59, 59, '.', "11.59.59p"},
        {10, 30, 9, '.', "10.30.09a"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TimeText(c.hours, c.minutes, c.seconds, c.separator).Str(), c.expected)
            << c.hours << ":" << c.minutes << ":" << c.seconds;
    }
}

TEST(TimeTextTest, ClockTimeHasTheSameForm) {
    std::string text = TimeText(':').Str();
    // The time comes from the clock, so only the fixed positions can be checked. This one is an
    // ASSERT because a shorter text would make the indexes below reach past its end.
    ASSERT_EQ(text.size(), 9u) << text;
    EXPECT_EQ(text[2], ':');
    EXPECT_EQ(text[5], ':');
    EXPECT_TRUE(text[8] == 'a' || text[8] == 'p') << text;
}

// The width is a minimum: 12345 keeps its five digits at width 4. At width 300 the text ends at
// 255 characters, 254 zeros and the "1".
TEST(TransformTest, ZeroPadFillsToWidth) {
    struct Case {
        std::int32_t number;
        int width;
        std::string expected;
    } cases[] = {
        {7, 4, "0007"}, {12345, 4, "12345"}, {1234, 4, "1234"}, {0, 2, "00"},
        {5, 0, "5"}, {-5, 4, "00-5"},  // the zeros go in front of the "-"
        {1, 300, std::string(254, '0') + "1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ZeroPad(c.number, c.width).Str(), c.expected) << c.number << " width " << c.width;
    }
}

// 2 of 3 is 200 / 3, cut to 66. 32767 of 1 would be 3276700, so the result is held at 32767.
TEST(TransformTest, PercentageDropsTheFraction) {
    struct Case {
        int part, total, expected;
    } cases[] = {
        {1, 3, 33}, {2, 3, 66}, {3, 10, 30}, {0, 10, 0}, {10, 10, 100},
        {29, 100, 29}, {57, 100, 57},  // exact, where binary floating point falls just short
        {-1, 3, -33},                   // toward zero
        {0, 0, 0}, {5, 0, 0},           // no total, no share
        {32767, 1, 32767},              // beyond 16 bits: held at the limit
        {-32768, 1, -32768},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Percentage(c.part, c.total), c.expected) << c.part << " / " << c.total;
    }
}

}  // namespace
