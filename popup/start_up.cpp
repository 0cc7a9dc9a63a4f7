/*
 * Brings the pop-up up in one fixed order: program directory, keyboard, cursor, calendar, settings
 * and last the screen, filling the caller's records on the way.
 */
#include "popup/start_up.h"

#include <cstdint>
#include <cstdlib>
#include <string>

#include "picker/tagline_store.h"
#include "platform/pc/video.h"
#include "platform/process/host.h"
#include "platform/process/program_directory_check.h"
#include "platform/terminal/keyboard.h"
#include "screen/cursor.h"
#include "settings/unread_warning.h"

namespace {

constexpr std::uint8_t kColourTextMode = 3;

}  // namespace

// Each item uses what the ones before it set.
void StartUp(SettingsRecord& settings, IniStore& settings_file, CalendarRecord& calendar,
             CursorRecord& cursor) {
    RequireUserProgramDirectory();
    InitKeyboard();
    cursor = InitCursorShape();
    calendar = StartCalendar();
    InstallIniExitHook(settings_file);
    // Needs the calendar filled above, since today's date goes in with the program directory.
    LoadSettings(settings, settings_file, ProgramDirectory(), calendar.Today);
    // Tested only after the load, because the flag comes back in the settings record.
    if (settings.ProgramPathTooLong)
        FatalError("The program directory is longer than " + std::to_string(kLongestProgramPath) +
                       " characters: " + ProgramDirectoryWhole(),
                   1);
    WarnSettingsNotRead(settings_file);
    std::srand(ClockSeed());
    // Comes last, so every check above speaks before the screen mode changes.
    BiosSetVideoMode(kColourTextMode);
}
