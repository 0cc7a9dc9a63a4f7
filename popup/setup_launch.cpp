#include "popup/setup_launch.h"

#include "platform/process/host.h"
#include "platform/process/process.h"
#include "platform/process/runtime.h"
#include "platform/terminal/console.h"
#include "popup/console_wait.h"
#include "popup/host_context.h"
#include "screen/cursor.h"
#include "settings/ini_store.h"
#include "util/ask_yes_no.h"

namespace {

// A start failure is reported like an incomplete run: not type 0, and the DOS error code.
constexpr std::uint16_t kStartFailed = 0xFF00;

}  // namespace

std::uint16_t ExecProgram(const Text& path, const Text& arguments) {
    std::uint16_t status = 0;
    int error = ExecChild(path.View(), {arguments}, status);
    return error != 0 ? static_cast<std::uint16_t>(kStartFailed | (error & 0xFF)) : status;
}

void RunSetup(PopupRunRecord& run, SettingsRecord& settings, IniStore& settings_file) {
    ConsoleClearScreen();
    InsertCursor(run.Cursor);
    bool started = AskYesNo("TM.CFG is changed. Run SETUP? ");
    if (started) run.ExecResult = ExecProgram(settings.ProgramPath + "setup", Text(kUpdateCode));
    if (run.ExecResult != 0) {
        ConsoleWriteLine("SETUP not complete!!!!");
        ConsoleWriteLine("");
        ConsoleWrite("Press enter to continue...");
        WaitForEnter();
    }
    if (started) {
        // The set-up program may have rewritten QUILO.INI: drop the cached copy unwritten and
        // read the file again, so that what it wrote survives the end of this run.
        ReleaseIniCache(settings_file);
        LoadSettings(settings, settings_file, ProgramDirectory(), run.Calendar.Today);
        // A file that cannot be read now would leave this run with the defaults in place of
        // the user's settings: the run ends as for any file that fails.
        if (int error = IniLoadError(settings_file)) RuntimeError(error);
        ChooseTaglineFileAndIdentity(settings, settings_file, run.MessageInfo);
    }
    HideCursor();
}
