#include "util/calendar.h"

#include "platform/process/host.h"
#include "util/calendar_names.h"
#include "util/country.h"
#include "util/strings.h"

CalendarRecord StartCalendar() {
    CalendarRecord calendar;
    calendar.CountryInfo = ReadCountryInfo();
    calendar.NameLanguage = NameLanguageFor(calendar.CountryInfo.country_code);
    DosDate date = GetDate();
    calendar.Today = DateToDay(date.day, date.month, date.year);
    return calendar;
}

// The Fliegel-Van Flandern conversion. Divisions drop the remainder, as the formulas mean;
// the operands are positive for every date after 4800 BC. Worked in 64 bits so that no
// input can overflow, the results are the 32-bit ones for every real date.
DayNumber DateToDay(int day, int month, int year) {
    std::int64_t a = month < 3 ? 1 : 0;
    std::int64_t d = day, m = month, y = year;
    std::int64_t number = (m + 12 * a - 2) * 367 / 12 + (y - a + 4800) * 1461 / 4 + d -
                          ((y - a + 4900) / 100) * 3 / 4 - 32075;
    return static_cast<DayNumber>(number);
}

void DayToDate(DayNumber number, int& day, int& month, int& year) {
    std::int64_t l = static_cast<std::int64_t>(number) + 68569;
    std::int64_t k = 4 * l / 146097;
    l = l - (146097 * k + 3) / 4;
    std::int64_t i = 4000 * (l + 1) / 1461001;
    l = l - 1461 * i / 4 + 31;
    std::int64_t j = 80 * l / 2447;
    day = static_cast<int>(l - 2447 * j / 80);
    l = j / 11;
    month = static_cast<int>(j + 2 - 12 * l);
    year = static_cast<int>(100 * (k - 49) + i + l);
}

int YearOf(DayNumber number) {
    int day, month, year;
    DayToDate(number, day, month, year);
    return year;
}

int MonthOf(DayNumber number) {
    int day, month, year;
    DayToDate(number, day, month, year);
    return month;
}

int DayOf(DayNumber number) {
    int day, month, year;
    DayToDate(number, day, month, year);
    return day;
}

// Day 0 of the Julian count was a Monday. The remainder keeps its sign, so day numbers
// before -1 give negative values (no names).
int DayOfWeek(DayNumber number) {
    return static_cast<int>((static_cast<std::int64_t>(number) + 1) % 7);
}

namespace {

// A NameLanguage outside 1..6 names in English.
int LanguageIndex(int name_language) {
    return name_language >= 1 && name_language <= kNameLanguages ? name_language - 1 : 0;
}

}  // namespace

// Empty for the day numbers far outside the calendar whose parts are out of range.
Text MonthName(DayNumber number, int name_language) {
    int month = MonthOf(number);
    if (month < 1 || month > 12) return Text();
    return Text(kMonthNames[LanguageIndex(name_language)][month - 1]);
}

Text DayName(DayNumber number, int name_language) {
    int weekday = DayOfWeek(number);
    if (weekday < 0 || weekday > 6) return Text();
    return Text(kDayNames[LanguageIndex(name_language)][weekday]);
}

// The weekday prefix is cut to 10 characters: a 9-character day name keeps its comma but
// loses the blank ("Wednesday,5..."), a 10-character one ("Donnerstag") loses both.
Text DateText(DayNumber number, bool with_weekday, const CalendarRecord& calendar) {
    Text month = Copy(MonthName(number, calendar.NameLanguage), 1, 3);
    Text day = IntToStr(DayOf(number));
    Text year = IntToStr(YearOf(number));
    FixedText<10> prefix;
    if (with_weekday) prefix = DayName(number, calendar.NameLanguage) + ", ";
    char separator = calendar.CountryInfo.date_separator;
    switch (calendar.CountryInfo.date_order) {
        case 1:
            return prefix + day + separator + month + separator + year;
        case 2:
            return prefix + year + separator + month + separator + day;
        default:  // 0, and every value DOS does not define
            return prefix + month + separator + day + separator + year;
    }
}

std::int32_t DaysToMillennium(DayNumber number) {
    int year = YearOf(number);
    int target = year + 1000 - year % 1000;
    return static_cast<std::int32_t>(static_cast<std::int64_t>(DateToDay(1, 1, target)) - number);
}

// The anonymous Gregorian algorithm (Meeus, Jones, Butcher). Every intermediate value stays
// within 16 bits for every 16-bit year, so int arithmetic gives the 16-bit results.
DayNumber EasterSunday(std::int16_t year) {
    int y = year;
    int s = y / 100;
    int g = y % 19;
    int e = y % 100;
    int h = (19 * g + s - s / 4 - (s - (s + 8) / 25 + 1) / 3 + 15) % 30;
    int l = (32 + 2 * (s % 4) + 2 * (e / 4) - h - e % 4) % 7;
    int m = (g + 11 * h + 22 * l) / 451;
    int x = h + l - 7 * m + 114;
    return DateToDay(x % 31 + 1, x / 31, y);
}

bool IsXmas(DayNumber number) {
    int day, month, year;
    DayToDate(number, day, month, year);
    return month == 12 && (day == 25 || day == 26);
}

bool IsNewYear(DayNumber number) {
    int day, month, year;
    DayToDate(number, day, month, year);
    return month == 1 && day == 1;
}

bool IsEaster(DayNumber number) {
    DayNumber easter = EasterSunday(static_cast<std::int16_t>(YearOf(number)));
    return number == easter || static_cast<std::int64_t>(number) == static_cast<std::int64_t>(easter) + 1;
}
