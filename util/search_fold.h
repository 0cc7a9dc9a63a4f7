// The letter case in which the picker's search and filter compare: every letter of code
// page 437 that has a capital there (a..z, and the accented and Greek pairs such as ö and Ö,
// é and É, ç and Ç, σ and Σ) as that capital, so that "KÖLN" finds "Köln". Letters without a
// capital in the code page (à, ß, ...) and every other character stay as they are.
#pragma once

#include "platform/text/text.h"

Text SearchFold(const Text& text);
