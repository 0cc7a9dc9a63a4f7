// Country information from the locale in the environment, and the local clock.
#include "platform/process/host.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace {

// Sets or removes the three locale variables for one test, and puts them back afterwards.
class LocaleEnvironment {
public:
    // The flag tells an unset variable from one set to an empty string, so that the destructor can
    // bring back either state.
    LocaleEnvironment() {
        for (int i = 0; i < 3; ++i) {
            const char* value = std::getenv(kNames[i]);
            had_[i] = value != nullptr;
            // The text is copied because the pointer from getenv may no longer be valid once the
            // variable is changed.
            if (value != nullptr) saved_[i] = value;
        }
    }
    ~LocaleEnvironment() {
        for (int i = 0; i < 3; ++i) {
            if (had_[i]) {
                setenv(kNames[i], saved_[i].c_str(), 1);
            } else {
                unsetenv(kNames[i]);
            }
        }
    }
    // A null pointer removes the variable, while "" sets it to an empty value; the cases need
    // both. All three are written on each call, so nothing of the case before stays behind.
    void Set(const char* all, const char* time, const char* lang) {
        const char* values[3] = {all, time, lang};
        for (int i = 0; i < 3; ++i) {
            if (values[i] == nullptr) {
                unsetenv(kNames[i]);
            } else {
                setenv(kNames[i], values[i], 1);
            }
        }
    }

private:
    // The order here must match the array in Set, as both are walked with the same index.
    static constexpr const char* kNames[3] = {"LC_ALL", "LC_TIME", "LANG"};
    bool had_[3] = {};
    std::string saved_[3];
};

// The territory usually decides alone: de_CH, fr_CH and it_CH all give 41. For Canada the language
// counts too, with fr_CA giving 2 and en_CA giving 1. A code set or modifier after the territory,
// as in "fr_FR.UTF-8@euro", changes nothing.
TEST(CountryTest, TheLocalesTerritoryPicksTheCountryAndItsDosDefaults) {
    struct Case {
        const char* lc_all;
        const char* lc_time;
        const char* lang;
        int code;
        int date_order;
        char date_separator;
        char time_separator;
    };
    // In the last case LC_ALL is "C", which is set and therefore wins over the Dutch LC_TIME,
    // giving 1 and not 31.
    const Case cases[] = {
        {nullptr, nullptr, "en_US.UTF-8", 1, 0, '-', ':'},
        {nullptr, nullptr, "fr_CA.UTF-8", 2, 2, '-', ':'},
        {nullptr, nullptr, "en_CA.UTF-8", 1, 0, '-', ':'},
        {nullptr, nullptr, "nl_NL.UTF-8", 31, 1, '-', ':'},
        {nullptr, nullptr, "nl_BE.UTF-8", 32, 1, '/', ':'},
        {nullptr, nullptr, "fr_BE", 32, 1, '/', ':'},
        {nullptr, nullptr, "fr_FR.UTF-8@euro", 33, 1, '.', ':'},
        {nullptr, nullptr, "es_ES.UTF-8", 34, 1, '/', ':'},
        {nullptr, nullptr, "it_IT.UTF-8", 39, 1, '/', '.'},
        {nullptr, nullptr, "de_CH.UTF-8", 41, 1, '.', ','},
        {nullptr, nullptr, "fr_CH", 41, 1, '.', ','},
        {nullptr, nullptr, "it_CH", 41, 1, '.', ','},
        {nullptr, nullptr, "en_GB.UTF-8", 44, 1, '/', ':'},
        {nullptr, nullptr, "de_DE.UTF-8", 49, 1, '.', ':'},
        {nullptr, nullptr, "en_AU.UTF-8", 61, 1, '-', ':'},
        {nullptr, nullptr, "pt_PT.UTF-8", 351, 1, '-', ':'},
        {nullptr, nullptr, "fi_FI.UTF-8", 358, 1, '.', '.'},
        // Unknown or missing territories are the United States.
        {nullptr, nullptr, "xx_ZZ.UTF-8", 1, 0, '-', ':'},
        {nullptr, nullptr, "C.UTF-8", 1, 0, '-', ':'},
        {nullptr, nullptr, "POSIX", 1, 0, '-', ':'},
        {nullptr, nullptr, nullptr, 1, 0, '-', ':'},
        // LC_ALL first, then LC_TIME, then LANG; an empty variable counts as unset.
        {"de_DE.UTF-8", "nl_NL.UTF-8", "en_GB.UTF-8", 49, 1, '.', ':'},
        {nullptr, "nl_NL.UTF-8", "en_GB.UTF-8", 31, 1, '-', ':'},
        {"", "", "en_GB.UTF-8", 44, 1, '/', ':'},
        {"C", "nl_NL.UTF-8", nullptr, 1, 0, '-', ':'},
    };
    // One object outside the loop is enough: it saves the variables before the first case and
    // restores them after the last.
    LocaleEnvironment environment;
    for (const Case& c : cases) {
        environment.Set(c.lc_all, c.lc_time, c.lang);
        // The call must read the environment anew each time; an answer kept from the first case
        // would fail the next ones.
        HostCountry country = GetCountryInfo();
        // Null pointers are replaced by a word, since a std::string cannot be built from or joined
        // with one.
        std::string where = std::string("LC_ALL=") + (c.lc_all ? c.lc_all : "(unset)") +
                            " LC_TIME=" + (c.lc_time ? c.lc_time : "(unset)") + " LANG=" + (c.lang ? c.lang : "(unset)");
        EXPECT_EQ(country.country_code, c.code) << where;
        EXPECT_EQ(country.date_order, c.date_order) << where;
        EXPECT_EQ(country.date_separator, c.date_separator) << where;
        EXPECT_EQ(country.time_separator, c.time_separator) << where;
    }
}

// The readings can be compared exactly only if all were taken within one second, so an attempt
// that spans two is thrown away.
TEST(ClockTest, DateAndTimeAreTheLocalClocks) {
    // Taken twice around the host's own reading, in case a second boundary falls between.
    for (int attempt = 0; attempt < 3; ++attempt) {
        std::time_t before = std::time(nullptr);
        DosDate date = GetDate();
        DosTime time = GetTime();
        std::time_t after = std::time(nullptr);
        // If before is 100 and after is 101, the date or time may belong to either second, so the
        // loop tries again.
        if (before != after) continue;
        std::tm local{};
        localtime_r(&before, &local);
        // The C library counts years from 1900 and months from 0: 124 and 0 mean January 2024.
        EXPECT_EQ(date.year, local.tm_year + 1900);
        EXPECT_EQ(date.month, local.tm_mon + 1);
        EXPECT_EQ(date.day, local.tm_mday);
        EXPECT_EQ(date.day_of_week, local.tm_wday);
        EXPECT_EQ(time.hour, local.tm_hour);
        EXPECT_EQ(time.minute, local.tm_min);
        EXPECT_EQ(time.second, local.tm_sec);
        // The host reading has whole seconds only, so the hundredths can be checked for their
        // range but not their value.
        EXPECT_GE(time.hundredths, 0);
        EXPECT_LE(time.hundredths, 99);
        return;
    }
    // Reached only when all three attempts crossed a second; that says nothing about the
    // functions, so the test is skipped and not failed.
    GTEST_SKIP() << "the clock kept crossing second boundaries";
}

// The variable is first read back with a value, which shows that the empty result afterwards comes
// from its removal.
TEST(EnvironmentTest, UnsetVariablesAreEmpty) {
    setenv("QUILO_PLATFORM_TEST", "value", 1);
    EXPECT_EQ(GetEnvironment("QUILO_PLATFORM_TEST"), "value");
    unsetenv("QUILO_PLATFORM_TEST");
    EXPECT_EQ(GetEnvironment("QUILO_PLATFORM_TEST"), "");
}

}  // namespace
