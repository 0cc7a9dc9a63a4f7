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

// A line prepared for fast comparison: its bytes as CompareLines sees them, and the first
// sixteen of them packed high byte first into two words (zeros past the end). Where the
// packed words differ, their order is the order of the lines: a difference within both lines
// shows in the first byte that differs, and a line that ends early has a zero where the
// longer one has a byte that is not zero. Equal words say nothing more; the rest decides.
struct CompareKey {
    std::uint64_t high = 0;  // bytes 1..8
    std::uint64_t low = 0;   // bytes 9..16
    const char* upper = nullptr;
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

// Writes the compared form of text into upper (room for text.size() bytes) and returns the key.
CompareKey MakeCompareKey(std::string_view text, char* upper);

// CompareLines on two prepared lines: -1 when a sorts before b, 0 when they are equal for
// every purpose of the sorter, +1 when a sorts after b.
inline int CompareKeys(const CompareKey& a, const CompareKey& b) {
    if (a.high != b.high) return a.high < b.high ? -1 : 1;
    if (a.low != b.low) return a.low < b.low ? -1 : 1;
    const std::size_t shorter = a.length < b.length ? a.length : b.length;
    std::size_t position = 16;
    // Eight bytes at a time, read high byte first, then the bytes that are left.
    for (; position + 8 <= shorter; position += 8) {
        std::uint64_t left = 0;
        std::uint64_t right = 0;
        std::memcpy(&left, a.upper + position, 8);
        std::memcpy(&right, b.upper + position, 8);
        if (left != right) {
            if constexpr (std::endian::native == std::endian::little) {
                left = __builtin_bswap64(left);
                right = __builtin_bswap64(right);
            }
            return left < right ? -1 : 1;
        }
    }
    for (; position < shorter; ++position) {
        const unsigned char left = static_cast<unsigned char>(a.upper[position]);
        const unsigned char right = static_cast<unsigned char>(b.upper[position]);
        if (left != right) return left < right ? -1 : 1;
    }
    if (a.length == b.length) return 0;
    return a.length < b.length ? -1 : 1;
}
