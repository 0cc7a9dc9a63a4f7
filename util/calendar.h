// Day numbers (signed 32-bit Julian day numbers: 1 January 2000 is 2451545), date parts,
// weekday, names in NameLanguage, the country's date text, Easter and the special days.
#pragma once

#include <cstdint>

#include "platform/text/text.h"

using DayNumber = std::int32_t;

// The day of the run; set by StartCalendar, and by tests directly.
extern DayNumber Today;

// Start-up: reads the country information, chooses NameLanguage, then sets Today from the
// DOS date.
void StartCalendar();

DayNumber DateToDay(int day, int month, int year);
void DayToDate(DayNumber number, int& day, int& month, int& year);
int YearOf(DayNumber number);
int MonthOf(DayNumber number);
int DayOf(DayNumber number);

int DayOfWeek(DayNumber number);  // 0 = Sunday .. 6 = Saturday

Text MonthName(DayNumber number);  // in NameLanguage
Text DayName(DayNumber number);    // in NameLanguage

// The date in the order and with the separator of CountryInfo, the month as the first 3
// characters of its name; with_weekday puts the day name and ", " in front, cut to 10.
Text DateText(DayNumber number, bool with_weekday);

// Days from number to 1 January of the next year that is a multiple of 1000.
std::int32_t DaysToMillennium(DayNumber number);

// Gregorian Easter Sunday of year.
DayNumber EasterSunday(std::int16_t year);

bool IsXmas(DayNumber number);     // 25 or 26 December
bool IsNewYear(DayNumber number);  // 1 January
bool IsEaster(DayNumber number);   // Easter Sunday or Easter Monday
