// Numbers as the sorter prints them.
#pragma once

#include <cstdint>

#include "platform/text/text.h"

// Decimal in its shortest form, a minus sign for negative values.
FixedText<20> DecimalText(std::int64_t value);
// Decimal, padded on the left with blanks to width columns (wider numbers stay whole).
FixedText<20> RightAligned(std::int64_t value, int width);
