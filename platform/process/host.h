// The host's clock, country information, program path and environment.
#pragma once

#include <cstdint>
#include <string>

#include "platform/text/text.h"

struct DosDate {
    int year = 0, month = 0, day = 0, day_of_week = 0;  // day_of_week 0 = Sunday
};
struct DosTime {
    int hour = 0, minute = 0, second = 0, hundredths = 0;
};
DosDate GetDate();  // the local clock's date
DosTime GetTime();  // the local clock's time of day
// The real-time clock in microseconds, cut to 32 bits: a seed for the random generator that
// differs between runs started within the same second.
std::uint32_t ClockSeed();
// The run-time library's generator, seeded from ClockSeed when a program starts: a whole
// number from 0 to n - 1, and 0 for a bound of 0 or less.
int Random(int n);

// What DOS's country information block gives, read from the locale in the environment
// (LC_ALL, else LC_TIME, else LANG): the territory picks the DOS country code, and DOS's
// defaults for that code give the rest. Unknown territories are country 1.
struct HostCountry {
    int country_code = 1;
    int date_order = 0;        // 0 month-day-year, 1 day-month-year, 2 year-month-day
    char date_separator = '-';
    char time_separator = ':';
};
HostCountry GetCountryInfo();

// The directory the program was started from, with a trailing "/": the directory part of
// argv[0] when it holds a "/", else the PATH directory where it was found, else the
// directory of /proc/self/exe. Links are not resolved.
void SetProgramArguments(int argc, char** argv);
Text ProgramDirectory();
// The same, however long: for a line that names a directory too long for a text.
std::string ProgramDirectoryWhole();
Text ProgramFile();          // ProgramDirectory + the program's file name
// Started from the installed program directory, the program works in the user's own
// (platform/files/installed_directory.h; the start-up check is
// platform/process/program_directory_check.h): the installed one, else empty.
std::string InstalledProgramDirectoryLeft();
int ArgumentCount();         // ParamCount: arguments after the program name
Text Argument(int index);    // ParamStr(index), 1-based; cut at 255
std::string ArgumentWhole(int index);  // the same, however long

// An environment variable, empty when unset.
std::string GetEnvironment(const char* name);
