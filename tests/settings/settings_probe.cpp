// A small program with the settings start-up of QUILO and SETUP, ended in the way its first
// argument names, so that the tests can see the end-of-program commit in a real process.
// The second argument, when given, becomes YourTown before SaveSettings.
#include <cstdlib>
#include <cstring>

#include "platform/process/host.h"
#include "platform/process/runtime.h"
#include "platform/terminal/keyboard.h"
#include "settings/ini_store.h"
#include "settings/settings.h"
#include "util/calendar.h"

int main(int argc, char** argv) {
    SetProgramArguments(argc, argv);
    const CalendarRecord calendar = StartCalendar();
    SettingsRecord settings;
    IniStore settings_file;
    InstallIniExitHook(settings_file);
    LoadSettings(settings, settings_file, ProgramDirectory(), calendar.Today);
    if (argc > 2) settings.YourTown = argv[2];
    SaveSettings(settings, settings_file);
    const char* end = argc > 1 ? argv[1] : "return";
    if (std::strcmp(end, "exit") == 0) ProgramExit(3);
    if (std::strcmp(end, "runtime") == 0) RuntimeError(5);
    if (std::strcmp(end, "keys") == 0) BiosReadKey();
    if (std::strcmp(end, "crash") == 0) std::abort();
    return 0;
}
