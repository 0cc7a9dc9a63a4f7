#include "setup/questions.h"

#include "platform/files/typed_path.h"
#include "platform/process/runtime.h"
#include "platform/terminal/console.h"
#include "platform/terminal/keyboard.h"
#include "settings/settings.h"
#include "setup/after_edit_hook.h"
#include "setup/offered_mail_directory.h"
#include "setup/setup_error.h"
#include "util/ask_yes_no.h"
#include "util/paths.h"

namespace {

// Nothing has been saved yet, and nothing is written: the settings file stays as it was, and
// none is made where there was none.
[[noreturn]] void CancelSetup() {
    ConsoleWriteLine("\xFE Setup cancelled");
    ProgramAbandon(0);
}

// One typed line, taken as typed. On a terminal, Ctrl-D in place of an answer cancels as an
// empty answer does, on a line of its own (the terminal did not end the prompt's line).
// Otherwise the end of the input is the end of key input, never an empty answer: a script
// that runs out of answers must not pass for a cancel.
Text ReadAnswer(const char* prompt) {
    ConsoleWrite(prompt);
    Text answer;
    if (ConsoleReadLine(answer)) return answer;
    if (!StdinIsTerminal()) EndOfKeyInput();
    ConsoleWriteLine("");
    CancelSetup();
}

// Keeps a stored value the user confirms; otherwise asks for a new one.
void AskKeptOrTyped(Text& value, const char* prompt) {
    if (!value.empty() && AskYesNo("Do you live in \"" + value + "\"? ")) return;
    value = ReadAnswer(prompt);
    if (value.empty()) CancelSetup();
}

void AskHomePage(Text& home_page) {
    if (!home_page.empty()) return;
    if (!AskYesNo("Do have a homepage ? ")) return;
    home_page = ReadAnswer("Enter your URL (Enter to exit): ");
    if (home_page.empty()) CancelSetup();
}

// A path too long for the names built of it is said so, and asked for again.
bool HoldsTermailConfig(const SettingsRecord& settings) {
    const Text& path = settings.TermailPath;
    if (static_cast<int>(path.size()) > kLongestTermailPath) {
        ConsoleWriteLine("\xFE " + TermailPathTooLongText(settings));
        return false;
    }
    return FileExists(path + "TM.CFG");
}

// An empty directory is asked for even when the current directory holds a TM.CFG. What is
// typed is stored absolute: the pop-up runs from wherever the mail reader is started, so a
// relative directory would name another one there.
void AskTermailPath(SettingsRecord& settings) {
    Text& termail_path = settings.TermailPath;
    while (termail_path.empty() || !HoldsTermailConfig(settings)) {
        const Text typed = ReadAnswer("Path to Termail (enter to exit): ");
        if (typed.empty()) CancelSetup();
        if (!AbsoluteTypedPath(typed, termail_path)) {
            ConsoleWriteLine(("\xFE No full path for " + typed +
                              " (without a current directory, or longer than 255 characters)")
                                 .View());
            termail_path.Clear();
            continue;
        }
        AddBackslash(termail_path);
    }
}

void AskHook(const SettingsRecord& settings) {
    if (!AskYesNo("Edit TM.CFG?")) return;
    std::string failure;
    if (HookAfterEdit(settings.ProgramPath, settings.TermailPath, failure) != 0) EndWithSetupError(failure);
    ConsoleWriteLine("\xFE TM.CFG is updated");
}

}  // namespace

void AskQuestions(SettingsRecord& settings) {
    AskKeptOrTyped(settings.YourTown, "Enter your town (e.g. Tilburg, enter to exit): ");
    AskKeptOrTyped(settings.YourCountry, "Enter your country (e.g. The Netherlands, enter to exit): ");
    AskHomePage(settings.HomePage);
    if (TakeOfferedMailDirectory(settings.TermailPath)) return;
    AskTermailPath(settings);
    AskHook(settings);
}
