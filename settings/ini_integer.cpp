#include <cstdint>

#include "settings/ini_store.h"
#include "util/strings.h"

bool ConvertIniInteger(const Text& text, std::int32_t& value) {
    std::size_t at = 0;
    std::size_t length = text.size();
    while (at < length && text[at] == ' ') ++at;
    bool negative = false;
    if (at < length && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
    bool hexadecimal = at < length && text[at] == '$';
    if (hexadecimal) ++at;
    // Empty text, blanks, or a sign or "$" with nothing after it are no number.
    if (at == length) return false;
    // Decimal numbers must fit a signed 32-bit number; hexadecimal ones are 32-bit patterns.
    std::uint64_t limit = hexadecimal ? 0xFFFFFFFFull : (negative ? 0x80000000ull : 0x7FFFFFFFull);
    std::uint64_t number = 0;
    for (; at < length; ++at) {
        unsigned char c = text.Byte(at);
        int digit;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (hexadecimal && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        else if (hexadecimal && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        else return false;
        number = number * (hexadecimal ? 16 : 10) + static_cast<std::uint64_t>(digit);
        // Checked after each digit, so number stays within 32 bits and the next 64-bit
        // multiplication cannot overflow.
        if (number > limit) return false;
    }
    std::uint32_t pattern = static_cast<std::uint32_t>(number);
    // Unsigned negation gives the two's complement pattern: "-$1" becomes FFFFFFFFh and ends as
    // -1.
    if (negative) pattern = 0u - pattern;
    // The stored range is that of a signed 16-bit number; what lies outside wraps.
    value = static_cast<std::int16_t>(static_cast<std::uint16_t>(pattern & 0xFFFFu));
    return true;
}

int ReadIniInteger(IniStore& store, const Text& file, const Text& section, const Text& key,
                   std::int32_t& value, std::int32_t default_value) {
    Text text;
    int result = ReadIniString(store, file, section, key, text, IntToStr(default_value));
    if (!ConvertIniInteger(text, value)) value = default_value;
    return result;
}

int WriteIniInteger(IniStore& store, const Text& file, const Text& section, const Text& key,
                    std::int32_t value) {
    return WriteIniString(store, file, section, key, IntToStr(value));
}
