// Eight bytes of text tested at once, in a word read as it stands in memory: each test gives
// the high bit of every byte that passes it, and no other bit, so that the bytes that passed
// can be taken one by one from the lowest address on.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

constexpr std::uint64_t kByteOnes = 0x0101010101010101;
constexpr std::uint64_t kByteHighBits = 0x8080808080808080;

inline std::uint64_t LoadWord(const char* bytes) {
    std::uint64_t word = 0;
    std::memcpy(&word, bytes, 8);
    return word;
}

// The bytes that are zero. No carry crosses a byte: the seven low bits are added apart from
// the high one.
inline std::uint64_t ZeroBytes(std::uint64_t word) {
    const std::uint64_t low_bits = ~kByteHighBits;
    return ~(((word & low_bits) + low_bits) | word | low_bits);
}

inline std::uint64_t BytesEqualTo(std::uint64_t word, unsigned char byte) { return ZeroBytes(word ^ (kByteOnes * byte)); }

// The bytes above 20h: those with the high bit, and those whose seven low bits reach 21h.
inline std::uint64_t BytesAboveBlank(std::uint64_t word) {
    const std::uint64_t low_bits = ~kByteHighBits;
    return (((word & low_bits) + kByteOnes * (0x80 - 0x21)) | word) & kByteHighBits;
}

// The place in the word (0 for the lowest address) of the first byte that a test passed.
inline unsigned FirstByte(std::uint64_t passed) {
    if constexpr (std::endian::native == std::endian::little) {
        return static_cast<unsigned>(std::countr_zero(passed)) / 8;
    } else {
        return static_cast<unsigned>(std::countl_zero(passed)) / 8;
    }
}

// The test's result without the byte at place.
inline std::uint64_t WithoutByte(std::uint64_t passed, unsigned place) {
    const unsigned shift = std::endian::native == std::endian::little ? place * 8 : (7 - place) * 8;
    return passed & ~(std::uint64_t{0xFF} << shift);
}
