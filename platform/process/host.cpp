// The host's clock, country information, program path, arguments and environment.
#include "platform/process/host.h"

#include <limits.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <string_view>
#include <system_error>

#include "platform/files/installed_directory.h"

namespace {

int g_argc = 0;
char** g_argv = nullptr;

struct tm LocalNow(int& hundredths) {
    struct timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    struct tm local {};
    time_t seconds = now.tv_sec;
    localtime_r(&seconds, &local);
    hundredths = static_cast<int>(now.tv_nsec / 10000000);
    return local;
}

// DOS's own country settings, as its country table gives them for each code.
struct CountryDefaults {
    int code;
    int date_order;
    char date_separator;
    char time_separator;
};
constexpr CountryDefaults kCountryDefaults[] = {
    {1, 0, '-', ':'},    // United States
    {2, 2, '-', ':'},    // Canada (French)
    {3, 1, '/', ':'},    // Latin America
    {7, 1, '.', ':'},    // Russia
    {31, 1, '-', ':'},   // Netherlands
    {32, 1, '/', ':'},   // Belgium
    {33, 1, '.', ':'},   // France
    {34, 1, '/', ':'},   // Spain
    {36, 2, '.', ':'},   // Hungary
    {39, 1, '/', '.'},   // Italy
    {41, 1, '.', ','},   // Switzerland
    {42, 2, '-', ':'},   // Czech Republic, Slovakia
    {44, 1, '/', ':'},   // United Kingdom
    {45, 1, '-', '.'},   // Denmark
    {46, 2, '-', '.'},   // Sweden
    {47, 1, '.', ':'},   // Norway
    {48, 2, '-', ':'},   // Poland
    {49, 1, '.', ':'},   // Germany
    {55, 1, '/', ':'},   // Brazil
    {61, 1, '-', ':'},   // Australia (international English)
    {351, 1, '-', ':'},  // Portugal
    {358, 1, '.', '.'},  // Finland
};

// The DOS country of a locale's territory (the two letters after "_").
struct TerritoryCode {
    const char* territory;
    int code;
};
constexpr TerritoryCode kTerritoryCodes[] = {
    {"US", 1},  {"CA", 1},  {"AR", 3},   {"CL", 3},   {"CO", 3},  {"MX", 3},  {"PE", 3},
    {"VE", 3},  {"RU", 7},  {"NL", 31},  {"BE", 32},  {"FR", 33}, {"LU", 33}, {"ES", 34},
    {"HU", 36}, {"IT", 39}, {"CH", 41},  {"CZ", 42},  {"SK", 42}, {"GB", 44}, {"IE", 44},
    {"DK", 45}, {"SE", 46}, {"NO", 47},  {"PL", 48},  {"DE", 49}, {"AT", 49}, {"BR", 55},
    {"AU", 61}, {"NZ", 61}, {"PT", 351}, {"FI", 358},
};

std::string LocaleName() {
    for (const char* name : {"LC_ALL", "LC_TIME", "LANG"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && value[0] != '\0') return value;
    }
    return std::string();
}

int CountryCodeOfLocale(std::string_view locale) {
    std::size_t underscore = locale.find('_');
    if (underscore == std::string_view::npos) return 1;
    std::string_view language = locale.substr(0, underscore);
    std::string_view territory = locale.substr(underscore + 1);
    territory = territory.substr(0, territory.find_first_of(".@"));
    // French Canada has a country code of its own; English Canada uses the American one.
    if (territory == "CA" && language == "fr") return 2;
    for (const TerritoryCode& entry : kTerritoryCodes) {
        if (territory == entry.territory) return entry.code;
    }
    return 1;
}

bool IsExecutableFile(const std::string& path) {
    struct stat status;
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && access(path.c_str(), X_OK) == 0;
}

// Empty when the current directory cannot be told (it was removed).
std::string CurrentDirectory() {
    std::error_code error;
    std::filesystem::path current = std::filesystem::current_path(error);
    return error ? std::string() : current.native();
}

// A directory made absolute against the current one, with a trailing "/".
std::string AbsoluteDirectory(std::string directory) {
    if (directory.empty()) directory.push_back('.');
    if (directory[0] != '/') {
        std::string current = CurrentDirectory();
        if (directory == ".") {
            directory = current;
        } else {
            if (directory.rfind("./", 0) == 0) directory.erase(0, 2);
            directory = current + "/" + directory;
        }
    }
    if (directory.back() != '/') directory += '/';
    return directory;
}

struct ProgramPath {
    std::string directory;  // with a trailing "/"
    std::string file_name;
};

ProgramPath FromSelfExe() {
    char buffer[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0) return {"./", ""};
    std::string exe(buffer, static_cast<std::size_t>(length));
    std::size_t slash = exe.find_last_of('/');
    return {exe.substr(0, slash + 1), exe.substr(slash + 1)};
}

// Taken when the arguments are handed over, before the program can change its directory.
ProgramPath FindProgramPath() {
    if (g_argc < 1 || g_argv == nullptr || g_argv[0] == nullptr || g_argv[0][0] == '\0') return FromSelfExe();
    std::string argument0 = g_argv[0];
    std::size_t slash = argument0.find_last_of('/');
    if (slash != std::string::npos) {
        return ProgramPath{AbsoluteDirectory(argument0.substr(0, slash + 1)), argument0.substr(slash + 1)};
    }
    // Started by name alone: the shell found it in PATH, and so do we.
    const char* search = std::getenv("PATH");
    std::string_view directories = search ? search : "";
    while (search != nullptr) {
        std::size_t colon = directories.find(':');
        std::string directory(directories.substr(0, colon));
        if (directory.empty()) directory.push_back('.');
        if (IsExecutableFile(directory + "/" + argument0)) return ProgramPath{AbsoluteDirectory(directory), argument0};
        if (colon == std::string_view::npos) break;
        directories.remove_prefix(colon + 1);
    }
    return FromSelfExe();
}

bool g_have_program_path = false;
ProgramPath g_program_path;
// The installed program directory the program was started from, or empty.
std::string g_installed_directory;

// A program started from the installed program directory works in the user's own.
ProgramPath WorkingProgramPath() {
    ProgramPath path = FindProgramPath();
    g_installed_directory.clear();
    if (IsInstalledProgramDirectory(path.directory)) {
        g_installed_directory = path.directory;
        path.directory = UserProgramDirectory();
    }
    return path;
}

const ProgramPath& TheProgramPath() {
    if (!g_have_program_path) {
        g_program_path = WorkingProgramPath();
        g_have_program_path = true;
    }
    return g_program_path;
}

}  // namespace

DosDate GetDate() {
    int hundredths = 0;
    struct tm local = LocalNow(hundredths);
    return DosDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_wday};
}

std::uint32_t ClockSeed() {
    struct timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(now.tv_sec) * 1000000u +
                                      static_cast<std::uint64_t>(now.tv_nsec) / 1000u);
}

int Random(int n) { return n <= 0 ? 0 : std::rand() % n; }

DosTime GetTime() {
    int hundredths = 0;
    struct tm local = LocalNow(hundredths);
    return DosTime{local.tm_hour, local.tm_min, local.tm_sec, hundredths};
}

HostCountry GetCountryInfo() {
    HostCountry country;
    country.country_code = CountryCodeOfLocale(LocaleName());
    for (const CountryDefaults& entry : kCountryDefaults) {
        if (entry.code == country.country_code) {
            country.date_order = entry.date_order;
            country.date_separator = entry.date_separator;
            country.time_separator = entry.time_separator;
        }
    }
    return country;
}

void SetProgramArguments(int argc, char** argv) {
    g_argc = argc;
    g_argv = argv;
    g_program_path = WorkingProgramPath();
    g_have_program_path = true;
}

std::string InstalledProgramDirectoryLeft() {
    TheProgramPath();
    return g_installed_directory;
}

Text ProgramDirectory() { return Text(TheProgramPath().directory); }

std::string ProgramDirectoryWhole() { return TheProgramPath().directory; }

Text ProgramFile() {
    const ProgramPath& path = TheProgramPath();
    return Text(path.directory + path.file_name);
}

int ArgumentCount() { return g_argc > 1 ? g_argc - 1 : 0; }

Text Argument(int index) {
    if (index == 0) return ProgramFile();
    if (index < 0 || index >= g_argc || g_argv == nullptr || g_argv[index] == nullptr) return Text();
    return Text(std::string_view(g_argv[index]));
}

std::string ArgumentWhole(int index) {
    if (index < 1 || index >= g_argc || g_argv == nullptr || g_argv[index] == nullptr) return std::string();
    return g_argv[index];
}

std::string GetEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}
