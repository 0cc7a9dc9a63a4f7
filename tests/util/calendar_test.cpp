// Day numbers, names, the country's date text, Easter and the special days.
#include "util/calendar.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/process/host.h"
#include "util/country.h"

namespace {

// Each test sets the country and the language of its own calendar.
class CalendarTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so a language or separator set in one
    // test does not reach the next.
    CalendarRecord calendar;
};

// The members stand in the order in which DateToDay takes its arguments, so {29, 2, 2000} is 29
// February 2000.
struct Date {
    int day, month, year;
};

// Each row is checked both ways: date to number, then number to date through DayToDate and through
// the single getters. Weekdays count from 0 for Sunday to 6 for Saturday. The rows for 28 February
// and 1 March 1900 are one apart, 2415079 and 2415080, so a wrongly inserted 29 February would
// show. Years before our era are counted with a year 0, which makes -4713 the year 4714 BC.
TEST(DayNumberTest, KnownDayNumbers) {
    struct Case {
        Date date;
        DayNumber number;
        int weekday;
    } cases[] = {
        {{1, 1, 2000}, 2451545, 6},   // Saturday
        {{29, 2, 2000}, 2451604, 2},  // Tuesday
        {{1, 3, 1900}, 2415080, 4},   // Thursday; 1900 is no leap year
        {{28, 2, 1900}, 2415079, 3},
        {{15, 10, 1582}, 2299161, 5},  // first Gregorian day, a Friday
        {{5, 1, 1998}, 2450819, 1},    // Monday
        {{31, 12, 1999}, 2451544, 5},
        {{1, 1, 1970}, 2440588, 4},
        {{24, 11, -4713}, 0, 1},       // day 0 of the count, a Monday
    };
    for (const Case& c : cases) {
        const Date& d = c.date;
        EXPECT_EQ(DateToDay(d.day, d.month, d.year), c.number) << d.day << "." << d.month << "." << d.year;
        // No row has a day, month or year of 0, so an argument that DayToDate left unwritten would
        // fail the comparison.
        int day = 0, month = 0, year = 0;
        DayToDate(c.number, day, month, year);
        EXPECT_EQ(day, d.day) << c.number;
        EXPECT_EQ(month, d.month) << c.number;
        EXPECT_EQ(year, d.year) << c.number;
        EXPECT_EQ(DayOf(c.number), d.day);
        EXPECT_EQ(MonthOf(c.number), d.month);
        EXPECT_EQ(YearOf(c.number), d.year);
        EXPECT_EQ(DayOfWeek(c.number), c.weekday) << c.number;
    }
}

// The leap rule is worked out here without the tested functions, so the walk below has an
// expectation of its own: 1900 divides by 100 but not by 400 and is a common year, 2000 divides by
// 400 and is a leap year.
bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int month, int year) {
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // month must be 1 to 12, since month - 1 indexes the table directly.
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Every day from 1 January 1 AD (proleptic Gregorian) to the end of 9999, walked one by one:
// consecutive dates have consecutive day numbers, convert back, and the weekday turns.
TEST(DayNumberTest, RoundTripOverTenThousandYears) {
    // The start number and weekday come from the tested functions themselves, so this walk proves
    // that the count has no gaps or jumps; that it sits at the right place is left to
    // KnownDayNumbers.
    DayNumber number = DateToDay(1, 1, 1);
    int weekday = DayOfWeek(number);
    int failures = 0;
    // The walk covers 3652059 days, so a general error would flood the log. The limit is looked at
    // only between years: the year in which the fifth failure falls is still walked to its end.
    for (int year = 1; year <= 9999 && failures < 5; ++year) {
        for (int month = 1; month <= 12; ++month) {
            for (int day = 1; day <= DaysInMonth(month, year); ++day) {
                int d = 0, m = 0, y = 0;
                DayToDate(number, d, m, y);
                if (DateToDay(day, month, year) != number || d != day || m != month || y != year ||
                    DayOfWeek(number) != weekday) {
                    // When the date printed as coming back is the right one, the fault lies in
                    // DateToDay or in the weekday.
                    ADD_FAILURE() << day << "." << month << "." << year << " as day " << number
                                  << " came back as " << d << "." << m << "." << y;
                    ++failures;
                }
                // Both counters move on after a failure too, so a single wrong day is reported
                // once and does not spoil the days behind it.
                ++number;
                weekday = (weekday + 1) % 7;
            }
        }
    }
}

TEST(EasterTest, KnownEasterSundays) {
    struct Case {
        int year;
        Date easter;
    } cases[] = {
        {1998, {12, 4, 1998}}, {2000, {23, 4, 2000}}, {2024, {31, 3, 2024}},
        {1818, {22, 3, 1818}},  // the earliest possible
        {1943, {25, 4, 1943}},  // the latest possible
        {2008, {23, 3, 2008}}, {2011, {24, 4, 2011}}, {2019, {21, 4, 2019}},
        {2025, {20, 4, 2025}}, {2038, {25, 4, 2038}}, {1583, {10, 4, 1583}},
    };
    for (const Case& c : cases) {
        const Date& e = c.easter;
        // EasterSunday takes a 16-bit year, hence the cast; the years of the table all fit. The
        // result is compared as a day number, so this test also leans on DateToDay.
        EXPECT_EQ(EasterSunday(static_cast<std::int16_t>(c.year)), DateToDay(e.day, e.month, e.year)) << c.year;
    }
}

TEST(EasterTest, AlwaysASundayBetween22MarchAnd25April) {
    // 1583 is the first full Gregorian year and 32767 the largest value of the 16-bit argument.
    // The counter is an int, so it can step past 32767 and end the loop, which a 16-bit one could
    // not.
    for (int year = 1583; year <= 32767; ++year) {
        DayNumber easter = EasterSunday(static_cast<std::int16_t>(year));
        // ASSERT ends the test at the first bad year, where EXPECT could report up to 31185 of
        // them.
        ASSERT_EQ(DayOfWeek(easter), 0) << year;
        ASSERT_EQ(YearOf(easter), year);
        ASSERT_GE(easter, DateToDay(22, 3, year)) << year;
        ASSERT_LE(easter, DateToDay(25, 4, year)) << year;
    }
}

// The days just before and just after each feast are listed as false, so a range one day too wide
// shows on either side. Christmas and Easter last two days each, New Year one. The 2024 rows have
// Easter Sunday in March and Easter Monday in April, which a check on the day within one month
// would miss.
TEST(SpecialDayTest, XmasNewYearEaster) {
    struct Case {
        Date date;
        bool xmas, new_year, easter;
    } cases[] = {
        {{24, 12, 1998}, false, false, false},
        {{25, 12, 1998}, true, false, false},
        {{26, 12, 1998}, true, false, false},
        {{27, 12, 1998}, false, false, false},
        {{31, 12, 1998}, false, false, false},
        {{1, 1, 1999}, false, true, false},
        {{2, 1, 1999}, false, false, false},
        {{11, 4, 1998}, false, false, false},
        {{12, 4, 1998}, false, false, true},  // Easter Sunday
        {{13, 4, 1998}, false, false, true},  // Easter Monday
        {{14, 4, 1998}, false, false, false},
        {{31, 3, 2024}, false, false, true},
        {{1, 4, 2024}, false, false, true},
    };
    for (const Case& c : cases) {
        const Date& d = c.date;
        DayNumber number = DateToDay(d.day, d.month, d.year);
        EXPECT_EQ(IsXmas(number), c.xmas) << d.day << "." << d.month << "." << d.year;
        EXPECT_EQ(IsNewYear(number), c.new_year) << d.day << "." << d.month << "." << d.year;
        EXPECT_EQ(IsEaster(number), c.easter) << d.day << "." << d.month << "." << d.year;
    }
}

// The count runs to 1 January of the next year that divides by 1000 and starts over on that day
// itself. From 1 January 2000 this gives 1000 * 365 days plus 243 leap days: 250 years divide by
// 4, 10 of them are centuries, and 3 of those (2000, 2400, 2800) count after all.
TEST(MillenniumTest, DaysToTheNextThousandthYear) {
    struct Case {
        Date date;
        std::int32_t days;
    } cases[] = {
        {{31, 12, 1999}, 1},
        {{1, 1, 2000}, 365243},  // 2000 is a multiple: the next one is 3000
        {{1, 1, 1999}, 365},
        {{31, 12, 2999}, 1},
    };
    for (const Case& c : cases) {
        const Date& d = c.date;
        EXPECT_EQ(DaysToMillennium(DateToDay(d.day, d.month, d.year)), c.days)
            << d.day << "." << d.month << "." << d.year;
    }
}

// Codes 46 and 0 expect language 1, whose names are English. The last row is what one byte keeps
// of 358, that is 358 - 256 = 102, and expects English as well.
TEST(CountryTest, NameLanguageForEveryCountry) {
    struct Case {
        int country_code, language;
    } cases[] = {
        {1, 1}, {44, 1}, {61, 1}, {2, 2}, {33, 2}, {49, 3}, {41, 3},
        {31, 4}, {32, 4}, {34, 5}, {39, 6}, {46, 1}, {0, 1}, {358 & 0xFF, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(NameLanguageFor(c.country_code), c.language) << c.country_code;
}

// The expected names are compared byte by byte, with accented letters as single bytes of a DOS
// code page, not as UTF-8. The literal "d\x82" "cembre" is split because c and e are hexadecimal
// digits and would otherwise be read as part of the escape.
TEST_F(CalendarTest, NamesInEveryLanguage) {
    // 4 January 1998 was a Sunday; the months are taken on the 15th.
    struct Case {
        int language;
        std::string months[12];
        std::string days[7];
    } cases[] = {
        {1,
         {"January", "February", "March", "April", "May", "June", "July", "August", "September",
          "October", "November", "December"},
         {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"}},
        {2,
         {"janvier", "f\x82vrier", "mars", "avril", "mai", "juin", "juillet", "ao\x96t", "septembre",
          "octobre", "novembre", "d\x82" "cembre"},
         {"dimanche", "lundi", "mardi", "mercredi", "jeudi", "vendredi", "samedi"}},
        {3,
         {"Januar", "Februar", "Marz", "April", "Mai", "Juni", "Juli", "August", "September",
          "Oktober", "November", "Dezember"},
         {"Sonntag", "Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag"}},
        {4,
         {"Januari", "Februari", "Maart", "April", "Mei", "Juni", "Juli", "Augustus", "September",
          "Oktober", "November", "December"},
         {"Zondag", "Maandag", "Dinsdag", "Woensdag", "Donderdag", "Vrijdag", "Zaterdag"}},
        {5,
         {"Enero", "Febrero", "Marzo", "Abril", "Mayo", "Junio", "Julio", "Agosto", "Septiembre",
          "Octubre", "Noviembre", "Diciembre"},
         {"Dominguo", "Lunes", "Martes", "Miercoles", "Jueves", "Viernes", "Sabado"}},
        {6,
         {"Gennaio", "Febbraio", "Marzo", "Aprile", "Maggio", "Giugno", "Luglio", "Agusto",
          "Settembre", "Ottobre", "Novembre", "Dicembre"},
         {"Domenica", "Lunedi", "Martedi", "Mercoledi", "Giovedi", "Venerdi", "Sabato"}},
    };
    for (const Case& c : cases) {
        for (int month = 1; month <= 12; ++month) {
            EXPECT_EQ(MonthName(DateToDay(15, month, 1998), c.language).Str(), c.months[month - 1])
                << "language " << c.language << " month " << month;
        }
        for (int weekday = 0; weekday < 7; ++weekday) {
            // 4 + weekday runs from 4 to 10 January 1998, so index 0 meets the Sunday and index 3
            // the Wednesday, the 7th.
            EXPECT_EQ(DayName(DateToDay(4 + weekday, 1, 1998), c.language).Str(), c.days[weekday])
                << "language " << c.language << " weekday " << weekday;
        }
    }
}

// The rows fix the form: order 0 is month-day-year, 1 day-month-year, 2 year-month-day, and the
// undefined 7 comes out like 0. The month is the first three characters of its name and the day
// has no leading zero. The weekday with its comma and blank gets at most ten characters: "Maandag,
// " has nine and stays whole, while "Wednesday, " would have eleven and loses the last.
TEST_F(CalendarTest, DateTextInTheCountryForm) {
    struct Case {
        int language, order;
        char separator;
        Date date;
        bool with_weekday;
        std::string expected;
    } cases[] = {
        {4, 1, '-', {5, 1, 1998}, true, "Maandag, 5-Jan-1998"},
        {4, 1, '-', {5, 1, 1998}, false, "5-Jan-1998"},
        {4, 1, '-', {31, 3, 1998}, false, "31-Maa-1998"},
        // A 9-character day name keeps its comma but loses the blank.
        {1, 0, '-', {7, 1, 1998}, true, "Wednesday,Jan-7-1998"},
        {1, 0, '/', {25, 12, 1999}, false, "Dec/25/1999"},
        // A 10-character one loses both.
        {3, 1, '.', {8, 1, 1998}, true, "Donnerstag8.Jan.1998"},
        {2, 1, '/', {2, 2, 1998}, true, "lundi, 2/f\x82v/1998"},
        {1, 2, '-', {5, 1, 1998}, false, "1998-Jan-5"},
        {1, 2, '.', {4, 1, 1998}, true, "Sunday, 1998.Jan.4"},
        {1, 7, '-', {5, 1, 1998}, false, "Jan-5-1998"},  // an order DOS does not define
        {5, 1, '/', {6, 5, 1998}, false, "6/May/1998"},
    };
    for (const Case& c : cases) {
        // All rows share one calendar, so each round sets every field that varies; a field left
        // out would keep the value of the row before.
        calendar.NameLanguage = c.language;
        calendar.CountryInfo.date_order = c.order;
        calendar.CountryInfo.date_separator = c.separator;
        const Date& d = c.date;
        EXPECT_EQ(DateText(DateToDay(d.day, d.month, d.year), c.with_weekday, calendar).Str(), c.expected)
            << "language " << c.language << " order " << c.order << " " << d.day << "." << d.month << "."
            << d.year;
    }
}

TEST_F(CalendarTest, NamesOutsideTheCalendarAreEmpty) {
    const int no_such_language = 9;  // English
    EXPECT_EQ(MonthName(DateToDay(1, 1, 2000), no_such_language).Str(), "January");
    // In C++ -100 % 7 is -2, which would point before the start of a table of names; the empty
    // text is what is expected instead.
    EXPECT_EQ(DayName(-100, no_such_language).Str(), "");  // before the count: no weekday
}

// Start-up copies what the host reports: the locale picks the country.
TEST_F(CalendarTest, StartCalendarReadsCountryAndDate) {
    struct Case {
        const char* locale;
        int country_code, language;
    } cases[] = {
        {"nl_NL.UTF-8", 31, 4},
        {"de_DE.UTF-8", 49, 3},
        {"en_US.UTF-8", 1, 1},
        {"xx_ZZ", 1, 1},  // unknown territory
    };
    // LC_ALL belongs to the whole process, so its value is kept for the tests that follow. The
    // checks in the loop are EXPECT, which carries on after a failure and so reaches the restoring
    // code at the end; a failed ASSERT would return before it.
    std::string saved_locale = GetEnvironment("LC_ALL");
    for (const Case& c : cases) {
        // The locale is set before both calls below. GetCountryInfo then gives the host's own
        // answer for it, and the order and separators in the calendar are compared with that
        // rather than with fixed values.
        setenv("LC_ALL", c.locale, 1);
        calendar = StartCalendar();
        HostCountry host = GetCountryInfo();
        const CountryRecord& country = calendar.CountryInfo;
        EXPECT_EQ(country.country_code, c.country_code) << c.locale;
        EXPECT_EQ(calendar.NameLanguage, c.language) << c.locale;
        EXPECT_EQ(country.date_order, host.date_order) << c.locale;
        EXPECT_EQ(country.date_separator, host.date_separator) << c.locale;
        EXPECT_EQ(country.time_separator, host.time_separator) << c.locale;
        // The date is read after StartCalendar has stored Today, so when midnight falls between
        // the two, now is one day ahead. That is why now - 1 is accepted and now + 1 is not.
        DosDate date = GetDate();
        DayNumber now = DateToDay(date.day, date.month, date.year);
        EXPECT_TRUE(calendar.Today == now || calendar.Today == now - 1) << c.locale;  // a run across midnight
    }
    // An empty saved value is treated as unset, so a variable that was set but empty before the
    // test is gone after it.
    if (saved_locale.empty()) {
        unsetenv("LC_ALL");
    } else {
        setenv("LC_ALL", saved_locale.c_str(), 1);
    }
}

}  // namespace
