// The sorter's line order, CompareLines. Only the 26 ASCII letters compare without regard to
// case; every other byte, 80h..FFh included, compares by its value, and a line that is the
// beginning of another sorts first.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "sorter/byte_words.h"

// The byte as CompareLines sees it: a..z turned into A..Z, all others unchanged.
inline unsigned char UpperByte(unsigned char byte) {
    return (byte >= 'a' && byte <= 'z') ? static_cast<unsigned char>(byte - 0x20) : byte;
}

// A line prepared for fast comparison: the line as it stands, and the first sixteen of its
// bytes as CompareLines sees them packed high byte first into two words (zeros past the end).
// Where the packed words differ, their order is the order of the lines: a difference within
// both lines shows in the first byte that differs, and a line that ends early has a zero where
// the longer one has a byte that is not zero (a cleaned line holds no NUL). Equal words say
// nothing more; the rest of the lines decides.
struct CompareKey {
    std::uint64_t high = 0;  // bytes 1..8
    std::uint64_t low = 0;   // bytes 9..16
    const char* text = nullptr;
    std::size_t length = 0;  // 0: the empty line
};

// Eight bytes at once: a byte below 80h that is at least "a" and at most "z" loses its 20h.
inline std::uint64_t UpperWord(std::uint64_t bytes) {
    const std::uint64_t seven_bits = bytes & ~kByteHighBits;
    const std::uint64_t from_a = seven_bits + (0x80 - 'a') * kByteOnes;      // high bit: at least a
    const std::uint64_t past_z = seven_bits + (0x80 - 'z' - 1) * kByteOnes;  // high bit: beyond z
    const std::uint64_t lower = (from_a ^ past_z) & ~bytes & kByteHighBits;
    return bytes ^ (lower >> 2);
}

// Eight bytes of text from position on as CompareLines sees them, high byte first, zeros past
// the end.
inline std::uint64_t ComparedWord(std::string_view text, std::size_t position) {
    std::uint64_t bytes = 0;
    if (position + 8 <= text.size()) {
        std::memcpy(&bytes, text.data() + position, 8);
    } else if (position < text.size()) {
        std::memcpy(&bytes, text.data() + position, text.size() - position);
    }
    if constexpr (std::endian::native == std::endian::little) bytes = __builtin_bswap64(bytes);
    // Upper-casing works bytewise, so the order of the bytes in the word does not matter.
    return UpperWord(bytes);
}

// CompareLines on two texts as they stand, eight bytes at a time.
inline int CompareTexts(std::string_view a, std::string_view b) {
    const std::size_t shorter = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t position = 0; position < shorter; position += 8) {
        std::uint64_t left = ComparedWord(a, position);
        std::uint64_t right = ComparedWord(b, position);
        if (position + 8 > shorter) {
            // Only the bytes both texts have decide here; the lengths decide the rest.
            const unsigned kept = static_cast<unsigned>(shorter - position) * 8;
            left >>= 64 - kept;
            right >>= 64 - kept;
        }
        if (left != right) return left < right ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

inline CompareKey MakeCompareKey(std::string_view text) {
    return {ComparedWord(text, 0), ComparedWord(text, 8), text.data(), text.size()};
}

// CompareLines on two prepared lines: -1 when a sorts before b, 0 when they are equal for
// every purpose of the sorter, +1 when a sorts after b.
inline int CompareKeys(const CompareKey& a, const CompareKey& b) {
    if (a.high != b.high) return a.high < b.high ? -1 : 1;
    if (a.low != b.low) return a.low < b.low ? -1 : 1;
    const std::size_t from_a = a.length < 16 ? a.length : 16;
    const std::size_t from_b = b.length < 16 ? b.length : 16;
    return CompareTexts(std::string_view(a.text + from_a, a.length - from_a), std::string_view(b.text + from_b, b.length - from_b));
}
