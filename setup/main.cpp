// SETUP: asks the user a few questions, takes colours, users and areas from the mail
// reader's TM.CFG into QUILO.INI, and can hook the pop-up into the mail reader. Started by
// the pop-up with the update code, it only reads TM.CFG again.
#include <string>

#include "platform/process/command_line.h"
#include "platform/process/host.h"
#include "platform/process/program_directory_check.h"
#include "platform/process/runtime.h"
#include "platform/terminal/console.h"
#include "settings/ini_store.h"
#include "settings/settings.h"
#include "settings/unread_warning.h"
#include "setup/questions.h"
#include "setup/setup_error.h"
#include "setup/setup_rules.h"
#include "setup/setup_run.h"
#include "setup/termail_scan.h"
#include "util/calendar.h"
#include "util/strings.h"
#include "util/version.h"

namespace {

// The pop-up passes it when TM.CFG has changed; found anywhere in parameter 1.
constexpr const char* kUpdateCode = "74185296374";

// The update code may follow a "-" or a "/", as the pop-up's older callers give it.
bool HoldsUpdateCode(int position, std::string_view argument) {
    return position == 1 && argument.find(kUpdateCode) != std::string_view::npos;
}

constexpr CommandLineForm kCommandLine = {
    "setup",
    "Usage: setup [74185296374]",
    "Asks for your town, country, home page and the mail reader's directory, takes colours,\n"
    "identities and areas from the mail reader's TM.CFG into QUILO.INI beside this program,\n"
    "and can make the mail reader run quilo after each edit.\n"
    "\n"
    "  74185296374  update QUILO.INI from TM.CFG without questions, as quilo does\n"
    "  -h, --help   show this text\n"
    "  --version    show the version\n"
    "\n"
    "See quilo(1).",
    OperandForm::kWords,
    HoldsUpdateCode,
};

struct SpecialDayDefault {
    const char* key;
    const char* text;
};
constexpr SpecialDayDefault kSpecialDayDefaults[] = {
    {"Xmas", "Merry Xmas to {FIRSTNAME}!"},
    {"NewYear", "Happy {YEAR}, {FIRSTNAME}!"},
    {"Easter", "Did you find any eggs, {FIRSTNAME}?"},
};

void StartUp(SetupRun& run) {
    RequireUserProgramDirectory();
    const CalendarRecord calendar = StartCalendar();
    InstallIniExitHook(run.settings_file);
    LoadSettings(run.settings, run.settings_file, ProgramDirectory(), calendar.Today);
    if (run.settings.ProgramPathTooLong)
        EndWithSetupError("The program directory is longer than " + std::to_string(kLongestProgramPath) +
                          " characters: " + ProgramDirectoryWhole());
}

void ReportRandomFileTooLong(const SettingsRecord& settings) {
    if (!settings.RandomFileTooLong.empty())
        ConsoleWriteLine("\xFE Path too long for the random-line file, kept as it stands: " +
                         settings.RandomFileTooLong.Str());
}

bool UpdateWanted() { return ArgumentCount() >= 1 && Pos(kUpdateCode, Argument(1)) > 0; }

void ReadRules(SetupRuleSet& rules) {
    int status = ReadSetupRules(rules);
    if (status != 0) EndWithSetupError(FailureText("read", "SETUP.CFG", status));
    if (rules.SetupRulesCut) ConsoleWriteLine("\xFE SETUP.CFG holds more than 100 rules: the rest are ignored");
}

void ScanTermail(SetupRun& run) {
    // Cut, the path would name other files.
    if (static_cast<int>(run.settings.TermailPath.size()) > kLongestTermailPath)
        EndWithSetupError(TermailPathTooLongText(run.settings));
    std::string failure;
    if (ScanTermailConfig(run, run.settings.TermailPath, failure) != 0) EndWithSetupError(failure);
}

void WriteSpecialDayDefaults(SetupRun& run) {
    for (const SpecialDayDefault& day : kSpecialDayDefaults)
        WriteIniString(run.settings_file, run.settings.SettingsFile, "SpecialDays", day.key, day.text);
}

// The settings file is written before the run says it is: a file that cannot be written (or
// could not be read, and is never replaced) ends the run with the error. Once written, the
// cache is dropped, so that the end-of-program commit does not write it a second time and
// the backup keeps the version from before this run.
void StoreSettingsFile(SetupRun& run) {
    bool stored = CommitIni(run.settings_file) == 0;
    // Dropped either way: after a failure the end-of-program commit must not store them
    // after all, behind the line that says they are not.
    ReleaseIniCache(run.settings_file);
    if (!stored)
        EndWithSetupError("Can not write " + run.settings.SettingsFile + ".INI: the settings are not stored");
}

void RunUpdate(SetupRun& run) {
    ConsoleWriteLine("TM.CFG is changed. Updating QUILO.INI...");
    ReadRules(run.rules);
    ScanTermail(run);
    SaveSettings(run.settings, run.settings_file);
    StoreSettingsFile(run);
}

void RunInteractive(SetupRun& run) {
    AskQuestions(run.settings);
    ReadRules(run.rules);
    ScanTermail(run);
    SaveSettings(run.settings, run.settings_file);
    WriteSpecialDayDefaults(run);
    StoreSettingsFile(run);
    ConsoleWriteLine("\xFE Ini file written");
    ConsoleWriteLine("");
    ConsoleWriteLine("QUILO is now ready to add some tags to your messages.");
    ConsoleWriteLine("Just start TerMail and write some messages. After editting QUILO pops up.");
}

}  // namespace

int main(int argc, char** argv) {
    ReadCommandLine(argc, argv, kCommandLine);
    SetupRun run;
    StartUp(run);
    ConsoleWriteLine("\xFE Setup Utility for QUILO");
    WarnSettingsNotRead(run.settings_file);
    ReportRandomFileTooLong(run.settings);
    if (UpdateWanted())
        RunUpdate(run);
    else
        RunInteractive(run);
    ProgramExit(0);
}
