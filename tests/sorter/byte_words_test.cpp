// The eight-byte tests against the bytes one by one: every pair of neighbouring byte values
// at every place in the word, so that a carry or borrow that reaches the next byte shows.
#include "sorter/byte_words.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace {

// The word whose bytes hold value at place and neighbour at place + 1 (the others hold 'x').
std::uint64_t WordOf(unsigned place, unsigned char value, unsigned char neighbour) {
    char bytes[9];
    std::memset(bytes, 'x', sizeof bytes);
    bytes[place] = static_cast<char>(value);
    bytes[place + 1] = static_cast<char>(neighbour);
    return LoadWord(bytes);
}

// Whether the test's result marks the byte at place (and only the high bit there).
bool Marks(std::uint64_t passed, unsigned place) {
    char bytes[8];
    std::memcpy(bytes, &passed, 8);
    const auto marked = static_cast<unsigned char>(bytes[place]);
    EXPECT_TRUE(marked == 0 || marked == 0x80);
    return marked == 0x80;
}

TEST(ByteWords, EachTestMarksExactlyTheBytesThatPassIt) {
    struct Case {
        const char* name;
        std::uint64_t (*test)(std::uint64_t);
        bool (*passes)(unsigned char);
    };
    const Case cases[] = {
        {"zero", ZeroBytes, [](unsigned char b) { return b == 0; }},
        {"CR", [](std::uint64_t w) { return BytesEqualTo(w, '\r'); }, [](unsigned char b) { return b == '\r'; }},
        {"FFh", [](std::uint64_t w) { return BytesEqualTo(w, 0xFF); }, [](unsigned char b) { return b == 0xFF; }},
        {"above blank", BytesAboveBlank, [](unsigned char b) { return b > 0x20; }},
    };
    for (const Case& c : cases) {
        for (unsigned place = 0; place < 7; ++place) {
            for (unsigned value = 0; value < 256; ++value) {
                for (unsigned neighbour = 0; neighbour < 256; ++neighbour) {
                    const std::uint64_t passed = c.test(WordOf(place, static_cast<unsigned char>(value),
                                                               static_cast<unsigned char>(neighbour)));
                    ASSERT_EQ(Marks(passed, place), c.passes(static_cast<unsigned char>(value)))
                        << c.name << " " << value << " beside " << neighbour << " at " << place;
                    ASSERT_EQ(Marks(passed, place + 1), c.passes(static_cast<unsigned char>(neighbour)))
                        << c.name << " " << neighbour << " beside " << value << " at " << place + 1;
                }
            }
        }
    }
}

TEST(ByteWords, TheMarkedBytesAreTakenFromTheLowestAddressOn) {
    const char bytes[8] = {'a', '\n', 'b', 'c', '\n', '\n', 'd', '\n'};
    std::uint64_t passed = BytesEqualTo(LoadWord(bytes), '\n');
    unsigned places[8];
    unsigned count = 0;
    while (passed != 0) {
        places[count] = FirstByte(passed);
        passed = WithoutByte(passed, places[count]);
        ++count;
    }
    ASSERT_EQ(count, 4u);
    EXPECT_EQ(places[0], 1u);
    EXPECT_EQ(places[1], 4u);
    EXPECT_EQ(places[2], 5u);
    EXPECT_EQ(places[3], 7u);
}

}  // namespace
