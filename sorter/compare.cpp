/*
 * Upper-cases a line into the caller's buffer, then packs the key's two words from that copy, so
 * letter case never reaches them.
 */
#include "sorter/compare.h"

#include <cstring>

namespace {

// Shifting even past the end keeps early bytes highest: "AB" from 0 gives 4142000000000000h, from
// 8 gives 0.
std::uint64_t PackWord(const char* upper, std::size_t length, std::size_t from) {
    std::uint64_t word = 0;
    for (std::size_t position = from; position < from + 8; ++position) {
        word <<= 8;
        if (position < length) word |= static_cast<unsigned char>(upper[position]);
    }
    return word;
}

}  // namespace

CompareKey MakeCompareKey(std::string_view text, char* upper) {
    CompareKey key;
    // The key only borrows this buffer, which must outlive it.
    key.upper = upper;
    key.length = text.size();
    std::size_t position = 0;
    for (; position + 8 <= text.size(); position += 8) {
        std::uint64_t bytes = 0;
        std::memcpy(&bytes, text.data() + position, 8);
        bytes = UpperWord(bytes);
        std::memcpy(upper + position, &bytes, 8);
    }
    // The last 0 to 7 bytes go singly; an eight-byte load would read beyond the text.
    for (; position < text.size(); ++position) {
        upper[position] = static_cast<char>(UpperByte(static_cast<unsigned char>(text[position])));
    }
    key.high = PackWord(upper, text.size(), 0);
    key.low = PackWord(upper, text.size(), 8);
    return key;
}
