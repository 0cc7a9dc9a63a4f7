/*
 * Writes 64-bit integers as decimal text, optionally padded with spaces to a width.
 */
#include "sorter/number_text.h"

FixedText<20> DecimalText(std::int64_t value) {
    char digits[20];
    int count = 0;
    // Negated digit by digit, so that the smallest value needs no wider type.
    const bool negative = value < 0;
    // Digits come lowest first, so -120 stores 0, 2, 1; zero still gets its one digit.
    do {
        int digit = static_cast<int>(value % 10);
        digits[count++] = static_cast<char>('0' + (negative ? -digit : digit));
        value /= 10;
    } while (value != 0);
    FixedText<20> text;
    if (negative) text += '-';
    while (count > 0) text += digits[--count];
    return text;
}

// A number already wider than width is kept whole.
FixedText<20> RightAligned(std::int64_t value, int width) {
    FixedText<20> text = DecimalText(value);
    while (static_cast<int>(text.size()) < width) Insert(" ", text, 1);
    return text;
}
