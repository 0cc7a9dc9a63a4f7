// QUILO: the pop-up the mail reader runs after every edit. It picks a tagline for the message
// just written, fills in its macros and appends it with a tearline.
#include <cstdlib>

#include "picker/picker.h"
#include "picker/tagline_history.h"
#include "picker/tagline_store.h"
#include "picker/take_tagline.h"
#include "platform/files/file_lock.h"
#include "platform/files/installed_directory.h"
#include "platform/pc/video.h"
#include "platform/process/command_line.h"
#include "platform/process/host.h"
#include "platform/process/runtime.h"
#include "platform/terminal/console.h"
#include "platform/terminal/keyboard.h"
#include "popup/diagnostics.h"
#include "popup/host_context.h"
#include "popup/macro_fields.h"
#include "popup/macros.h"
#include "popup/message_rewrite.h"
#include "popup/message_scan.h"
#include "popup/run_state.h"
#include "popup/setup_launch.h"
#include "screen/boxes.h"
#include "screen/cursor.h"
#include "settings/ini_store.h"
#include "settings/lock_give_up.h"
#include "settings/settings.h"
#include "settings/unread_warning.h"
#include "settings/unsaved_warning.h"
#include "util/calendar.h"
#include "util/paths.h"
#include "util/strings.h"
#include "util/version.h"

namespace {

constexpr std::uint8_t kColourTextMode = 3;

// "-d" or "/D" (any argument whose second character is a D) as the first argument shows the
// diagnostic screens.
bool SelectsDiagnostics(int position, std::string_view argument) {
    return position == 1 && (argument[1] == 'd' || argument[1] == 'D');
}

constexpr CommandLineForm kCommandLine = {
    "quilo",
    "Usage: quilo [-d]",
    "The tagline pop-up that the mail reader runs after each edit: it reads MSGINFO.SYS in the\n"
    "mail reader's directory, lets you pick a tagline for the message, and appends it with a\n"
    "tearline. QUILO.INI, QUILO.TAG and SMILE.TXT are kept in the program's own directory.\n"
    "\n"
    "  -d, /D       show the message and the settings in force first\n"
    "  -h, --help   show this text\n"
    "  --version    show the version\n"
    "\n"
    "See quilo(1); quilo-init(1) makes a program directory of your own.",
    OperandForm::kWords,
    SelectsDiagnostics,
};

// Each item uses what the ones before it set.
void StartUp() {
    RequireUserProgramDirectory();
    InitKeyboard();
    InitCursorShape();
    InitVideoSegment();
    StartCalendar();
    InstallIniExitHook();
    LoadSettings();
    if (Settings.ProgramPathTooLong)
        FatalError("The program directory is longer than " + std::to_string(kLongestProgramPath) +
                       " characters: " + ProgramDirectoryWhole(),
                   1);
    WarnSettingsNotRead();
    std::srand(ClockSeed());
}

bool DiagnosticsWanted() {
    DiagnosticArgument = ArgumentCount() >= 1 ? UpperCase(Argument(1)) : Text();
    return DiagnosticArgument.size() >= 2 && DiagnosticArgument[1] == 'D';
}

// The lock of the message, let go at every end of the run: a failed append ends it with the
// run-time error report.
FileLock MessageLock;

void ReleaseMessageLock() { UnlockFile(MessageLock); }

void LockMessage(const Text& message) {
    static bool hooked = false;
    if (!hooked) AddExitHook(ReleaseMessageLock);
    hooked = true;
    if (const int locked = LockFileBeside(message.View(), MessageLock); MustGiveUp(locked))
        GiveUpOnLock(MessageLock, locked);
}

// The message changes under its lock, from the first read to the last write, so that a
// second run on the same message waits, and then rewrites and appends to this run's whole
// result. Where no lock can be had (a directory this user may not write to), the run goes on
// without. Returns the DOS error of a rewrite that failed to write (a full disk), or 0.
int ChangeMessage() {
    Tagline = ExpandMacros(Tagline);
    const Text message = Text(MessageInfo.MessageFile);
    LockMessage(message);
    std::uint16_t replace_status = 0;
    MessageWork work;
    if (Settings.MsgScan && RewriteMessage(work) && AppendTaglineToWork(work, Tagline) == 0) {
        replace_status = ReplaceMessage(work);
        if (replace_status == 0) {
            Tagline.Clear();
            ReleaseMessageLock();
            return 0;
        }
    }
    if (replace_status != 0) {
        // The box waits for a key: no other run waits for it meanwhile.
        ReleaseMessageLock();
        // Wide enough for an 8.3 name whole; a longer one shows what fits.
        MessageBox("Can not rename QUILO.MSG to " + NameExtOf(message), 10, 10, 70, 12,
                   static_cast<std::uint8_t>(Settings.RevHigh));
        LockMessage(message);
    }
    // No rewrite, or it could not take the message's place: the tagline goes to the message
    // as it is.
    AppendTagline();
    ReleaseMessageLock();
    return work.write_error;
}

}  // namespace

int main(int argc, char** argv) {
    ReadCommandLine(argc, argv, kCommandLine);
    StartUp();

    BiosSetVideoMode(kColourTextMode);
    LoadHostContext();
    if (!Settings.RandomFileTooLong.empty())
        MessageBox("Path too long for the random-line file|" + NameExtOf(Settings.RandomFileTooLong),
                   10, 10, 70, 13, static_cast<std::uint8_t>(Settings.RevHigh));
    if (!Settings.RandomFile.empty()) LoadRandomLines(Settings.RandomFile);
    HideCursor();
    if (DiagnosticsWanted()) {
        ShowMessageSettings();
        ShowIniSettings();
    }
    if (Settings.TermailChanged) RunSetup();
    TakeFromMessageFile = Text(MessageInfo.MessageFile);
    Tagline = RunPicker(Settings.TagFile, 1, 5, 80, 18, static_cast<std::uint8_t>(Settings.Rev),
                        static_cast<std::uint8_t>(Settings.RevBar), Text(MessageInfo.Area));
    int rewrite_error = 0;
    if (!Tagline.empty()) {
        Text chosen = Tagline;
        rewrite_error = ChangeMessage();
        FillMacroFields();
        RememberAppendedTagline(chosen);
    }
    ShowCursor();
    ReleaseTaglineStore();
    ConsoleWriteLine(Text("\xFE ") + kVersionText);
    if (rewrite_error != 0) WarnMessageNotRewritten(rewrite_error);
    SaveSettings();
    // The settings of this run are written as it ends: a failure is said below the banner.
    SetIniCommitWarning(WarnSettingsNotSaved);
    return 0;
}
