/*
 * Prints the shared MessageInfo and Settings records as labelled lines on a cleared screen and
 * holds each screen until Enter. The records are only read, so what appears is their state at the
 * call, and they must be filled beforehand.
 */
#include "popup/diagnostics.h"

#include "platform/console.h"
#include "popup/console_wait.h"
#include "popup/run_state.h"
#include "settings/settings.h"
#include "util/strings.h"

namespace {

// Joined whole: a path of 255 characters behind its label shows to its end.
void Line(const char* label, const Text& value) { ConsoleWriteLine(label + value.Str()); }

Text Flag(bool value) { return value ? "TRUE" : "FALSE"; }

}  // namespace

void ShowMessageSettings() {
    ConsoleClearScreen();
    ConsoleWriteLine("");
    // The space ends the hex escape; a hex digit right after FE would be taken into it.
    ConsoleWriteLine("\xFE Message settings: ");
    Line("MessageFile: ", Text(MessageInfo.MessageFile));
    Line("MessagArea : ", Text(MessageInfo.Area));
    Line("Sender     : ", Text(MessageInfo.Sender));
    Line("Reciever   : ", Text(MessageInfo.Receiver));
    Line("TimeWritten: ", Text(MessageInfo.TimeWritten));
    // This word is the key for the group's tagline file; the second word, which selects the user
    // identity, is not shown.
    Line("Group      : ", FirstWord(Text(MessageInfo.Group)));
    ConsoleWriteLine("");
    ConsoleWrite("Press enter to continue...");
    WaitForEnter();
}

void ShowIniSettings() {
    ConsoleClearScreen();
    ConsoleWriteLine("\xFE Ini settings: ");
    Line("TerMailPath   :", Settings.TermailPath);
    Line("ProgramPath   :", Text(Settings.ProgramPath));
    Line("Rev           :", IntToStr(Settings.Rev));
    Line("RevBar        :", IntToStr(Settings.RevBar));
    Line("RevHigh       :", IntToStr(Settings.RevHigh));
    Line("Marker        :", Text(Settings.Marker));
    // Once ChooseTaglineFileAndIdentity has run, this is the path it settled on, not the name as
    // the INI file has it.
    Line("Tagfile       :", Settings.TagFile);
    Line("MaxTags       :", IntToStr(Settings.MaxTagLines));
    Line("Def           :", Settings.Def);
    Line("AddToTearLine :", Settings.AddToTearline);
    Line("TearLine      :", Flag(Settings.Tearline));
    Line("TagWrap       :", IntToStr(Settings.TagWrap));
    Line("Name          :", Settings.Name);
    Line("Address       :", Settings.Address);
    Line("Email         :", Settings.Email);
    Line("RandomFile    :", Settings.RandomFile);
    // Both zones are looked up by the zones of the message's addresses, so they change with the
    // message.
    Line("ToZone        :", Settings.ToZone);
    Line("FromZone      :", Settings.FromZone);
    Line("TerMail Changed:", Flag(Settings.TermailChanged));
    ConsoleWrite("Press enter to continue...");
    WaitForEnter();
}
