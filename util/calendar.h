// Day numbers (signed 32-bit Julian day numbers: 1 January 2000 is 2451545), date parts,
// weekday, names in the calendar's NameLanguage, the country's date text, Easter and the
// special days.
#pragma once

#include <cstdint>

#include "platform/text/text.h"
#include "util/country.h"

using DayNumber = std::int32_t;

// What a run knows of its day and its country, read once at start-up.
struct CalendarRecord {
    CountryRecord CountryInfo;
    int NameLanguage = 1;  // 1 English .. 6 Italian (NameLanguageFor); any other: English
    DayNumber Today = 0;   // the day of the run
};

// Start-up: reads the country information, chooses NameLanguage from it, then takes Today
// from the DOS date.
CalendarRecord StartCalendar();

DayNumber DateToDay(int day, int month, int year);
void DayToDate(DayNumber number, int& day, int& month, int& year);
int YearOf(DayNumber number);
int MonthOf(DayNumber number);
int DayOf(DayNumber number);

int DayOfWeek(DayNumber number);  // 0 = Sunday .. 6 = Saturday

Text MonthName(DayNumber number, int name_language);
Text DayName(DayNumber number, int name_language);

// The date in the order and with the separator of the calendar's CountryInfo, the month as
// the first 3 characters of its name in its NameLanguage; with_weekday puts the day name
// and ", " in front, cut to 10.
Text DateText(DayNumber number, bool with_weekday, const CalendarRecord& calendar);

// Days from number to 1 January of the next year that is a multiple of 1000.
std::int32_t DaysToMillennium(DayNumber number);

// Gregorian Easter Sunday of year.
DayNumber EasterSunday(std::int16_t year);

bool IsXmas(DayNumber number);     // 25 or 26 December
bool IsNewYear(DayNumber number);  // 1 January
bool IsEaster(DayNumber number);   // Easter Sunday or Easter Monday
