#include "util/search_fold.h"

#include <array>
#include <cstdint>

namespace {

constexpr std::array<std::uint8_t, 256> kCapitals = [] {
    std::array<std::uint8_t, 256> capitals{};
    for (int c = 0; c < 256; ++c) capitals[c] = static_cast<std::uint8_t>(c);
    for (int c = 'a'; c <= 'z'; ++c) capitals[c] = static_cast<std::uint8_t>(c - 'a' + 'A');
    // The small letters of code page 437 whose capitals it holds too.
    constexpr std::uint8_t kPairs[][2] = {
        {0x81, 0x9A},  // ü Ü
        {0x82, 0x90},  // é É
        {0x84, 0x8E},  // ä Ä
        {0x86, 0x8F},  // å Å
        {0x87, 0x80},  // ç Ç
        {0x91, 0x92},  // æ Æ
        {0x94, 0x99},  // ö Ö
        {0xA4, 0xA5},  // ñ Ñ
        {0xE5, 0xE4},  // σ Σ
    };
    for (const auto& pair : kPairs) capitals[pair[0]] = pair[1];
    return capitals;
}();

}  // namespace

Text SearchFold(const Text& text) {
    Text folded(text);
    for (std::size_t i = 0; i < folded.size(); ++i)
        folded[i] = static_cast<char>(kCapitals[folded.Byte(i)]);
    return folded;
}
