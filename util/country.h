// The DOS country information the programs read once at start-up, and the language of
// month and day names chosen from it: a record that the calendar keeps.
#pragma once

#include <cstdint>

struct CountryRecord {
    int date_order = 0;         // 0 month-day-year, 1 day-month-year, 2 year-month-day
    char date_separator = '-';  // between the parts of a date text
    char time_separator = ':';  // between the parts of a time text
    int country_code = 1;       // the international telephone prefix, low 8 bits
};

// The name language for a DOS country code (1 English, 2 French, 3 German, 4 Dutch,
// 5 Spanish, 6 Italian); English for every code not in the table.
int NameLanguageFor(int country_code);

// The country information of the host.
CountryRecord ReadCountryInfo();
