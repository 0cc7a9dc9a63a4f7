/*
 * Prints two console screens, each cleared first and held until Enter is read. The message screen
 * names its fields one by one in code, while the settings screen walks kListedSettings, where each
 * row's SettingField lets FieldText turn a text, integer, marker or flag member into text. Both
 * send their rows through Line and leave the record they are given unchanged.
 */
#include "popup/diagnostics.h"

#include "platform/terminal/console.h"
#include "popup/console_wait.h"
#include "settings/setting_field.h"
#include "util/strings.h"

namespace {

// Joined whole: a path of 255 characters behind its label shows to its end.
void Line(const char* label, const Text& value) { ConsoleWriteLine(label + value.Str()); }

// Line puts nothing between label and value, so the label carries its own padding and colon.
struct ListedSetting {
    const char* label;
    SettingField field;
};

// The settings listing's lines in screen order; the derived and the message's values among
// the stored ones.
constexpr ListedSetting kListedSettings[] = {
    {"TerMailPath   :", TextField(&SettingsRecord::TermailPath)},
    {"ProgramPath   :", TextField(&SettingsRecord::ProgramPath)},
    {"Rev           :", IntegerField(&SettingsRecord::Rev)},
    {"RevBar        :", IntegerField(&SettingsRecord::RevBar)},
    {"RevHigh       :", IntegerField(&SettingsRecord::RevHigh)},
    {"Marker        :", MarkerField(&SettingsRecord::Marker)},
    {"Tagfile       :", TextField(&SettingsRecord::TagFile)},
    {"MaxTags       :", IntegerField(&SettingsRecord::MaxTagLines)},
    {"Def           :", TextField(&SettingsRecord::Def)},
    {"AddToTearLine :", TextField(&SettingsRecord::AddToTearline)},
    {"TearLine      :", FlagField(&SettingsRecord::Tearline)},
    {"TagWrap       :", IntegerField(&SettingsRecord::TagWrap)},
    {"Name          :", TextField(&SettingsRecord::Name)},
    {"Address       :", TextField(&SettingsRecord::Address)},
    {"Email         :", TextField(&SettingsRecord::Email)},
    {"RandomFile    :", TextField(&SettingsRecord::RandomFile)},
    {"ToZone        :", TextField(&SettingsRecord::ToZone)},
    {"FromZone      :", TextField(&SettingsRecord::FromZone)},
    {"TerMail Changed:", FlagField(&SettingsRecord::TermailChanged)},
};

}  // namespace

void ShowMessageSettings(const MessageInfoRecord& message) {
    ConsoleClearScreen();
    ConsoleWriteLine("");
    // The blank after \xFE also ends the hex escape, which would otherwise take in any hex digits
    // that follow it.
    ConsoleWriteLine("\xFE Message settings: ");
    Line("MessageFile: ", Text(message.MessageFile));
    Line("MessagArea : ", Text(message.Area));
    Line("Sender     : ", Text(message.Sender));
    Line("Reciever   : ", Text(message.Receiver));
    Line("TimeWritten: ", Text(message.TimeWritten));
    // Only the first word is shown: the second is no part of the group's name but picks the User_
    // section in ChooseTaglineFileAndIdentity.
    Line("Group      : ", FirstWord(Text(message.Group)));
    ConsoleWriteLine("");
    ConsoleWrite("Press enter to continue...");
    WaitForEnter();
}

void ShowIniSettings(const SettingsRecord& settings) {
    ConsoleClearScreen();
    ConsoleWriteLine("\xFE Ini settings: ");
    // Rows appear in table order, so a setting is added to or moved on the screen in
    // kListedSettings alone.
    for (const ListedSetting& listed : kListedSettings) Line(listed.label, FieldText(settings, listed.field));
    ConsoleWrite("Press enter to continue...");
    WaitForEnter();
}
