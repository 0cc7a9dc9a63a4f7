// QUILO: the pop-up the mail reader runs after every edit. It picks a tagline for the message
// just written, fills in its macros and appends it with a tearline.
#include "picker/picker.h"
#include "picker/tagline_history.h"
#include "picker/tagline_store.h"
#include "platform/process/command_line.h"
#include "platform/process/host.h"
#include "platform/process/runtime.h"
#include "platform/terminal/console.h"
#include "popup/diagnostics.h"
#include "popup/host_context.h"
#include "popup/macro_fields.h"
#include "popup/message_change.h"
#include "popup/message_rewrite.h"
#include "popup/message_scan.h"
#include "popup/run_record.h"
#include "popup/setup_launch.h"
#include "popup/tagline_preview.h"
#include "popup/start_up.h"
#include "screen/boxes.h"
#include "screen/cursor.h"
#include "settings/ini_store.h"
#include "settings/settings.h"
#include "settings/unsaved_warning.h"
#include "util/paths.h"
#include "util/strings.h"
#include "util/version.h"

namespace {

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

// The first argument, upper-cased, with a D as its second character.
bool DiagnosticsWanted() {
    const Text argument = ArgumentCount() >= 1 ? UpperCase(Argument(1)) : Text();
    return argument.size() >= 2 && argument[1] == 'D';
}

}  // namespace

int main(int argc, char** argv) {
    ReadCommandLine(argc, argv, kCommandLine);
    SettingsRecord settings;
    // The settings file as this run holds it: committed at every end of the run.
    IniStore settings_file;
    PopupRunRecord run;
    StartUp(settings, settings_file, run.Calendar, run.Cursor);
    LoadHostContext(run, settings, settings_file);
    if (!settings.RandomFileTooLong.empty())
        MessageBox("Path too long for the random-line file|" + NameExtOf(settings.RandomFileTooLong),
                   10, 10, 70, 13, static_cast<std::uint8_t>(settings.RevHigh));
    if (!settings.RandomFile.empty()) LoadRandomLines(settings.RandomFile, run.RandomLines);
    HideCursor();
    if (DiagnosticsWanted()) {
        ShowMessageSettings(run.MessageInfo);
        ShowIniSettings(settings);
    }
    if (settings.TermailChanged) RunSetup(run, settings, settings_file);
    TaglineStore store;
    TaglineHistory history = HistoryBeside(settings.SettingsFile);
    // Centred on a larger terminal, with the preview where the frame has the rows for it.
    const PickerFrame frame = PickerFrameOnScreen();
    const PickerOutcome picked = RunPicker(
        {store, history, settings, settings_file, run.Cursor, Text(run.MessageInfo.MessageFile),
         PreviewOfAppend(run, settings)},
        settings.TagFile, frame.X1, frame.Y1, frame.X2, frame.Y2,
        static_cast<std::uint8_t>(settings.Rev), static_cast<std::uint8_t>(settings.RevBar),
        Text(run.MessageInfo.Area));
    CopyPickerToggles(picked.toggles, settings);
    const Text& chosen = picked.tagline;
    int rewrite_error = 0;
    if (!chosen.empty()) {
        rewrite_error = ChangeMessage(chosen, run, settings);
        FillMacroFields(run, settings);
        RememberAppendedTagline(history, chosen);
    }
    ShowCursor(run.Cursor);
    ReleaseTaglineStore(store);
    ConsoleWriteLine(Text("\xFE ") + kVersionText);
    if (rewrite_error != 0) WarnMessageNotRewritten(run.MessageInfo.MessageFile, rewrite_error);
    SaveSettings(settings, settings_file);
    // The settings of this run are written as it ends, after the other end-of-run hooks as
    // at every other end: a failure is said below the banner.
    settings_file.warn_at_end = WarnSettingsNotSaved;
    ProgramExit(0);
}
