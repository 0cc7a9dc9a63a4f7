// The sorter's line order, CompareLines. Only the 26 ASCII letters compare without regard to
// case; every other byte, 80h..FFh included, compares by its value, and a line that is the
// beginning of another sorts first.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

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
