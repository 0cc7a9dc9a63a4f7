// The month and day names of the six name languages, exactly as the programs print them
// (code page 437 bytes).
#pragma once

inline constexpr int kNameLanguages = 6;

// [NameLanguage - 1][month - 1], January first.
extern const char* const kMonthNames[kNameLanguages][12];
// [NameLanguage - 1][weekday], Sunday first.
extern const char* const kDayNames[kNameLanguages][7];
