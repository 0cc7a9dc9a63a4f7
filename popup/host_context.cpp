#include "popup/host_context.h"

#include "picker/tagline_store.h"
#include "platform/files/dos_error_words.h"
#include "platform/files/link_rule.h"
#include "platform/files/text_file.h"
#include "platform/process/runtime.h"
#include "platform/terminal/console.h"
#include "popup/message_scan.h"
#include "screen/boxes.h"
#include "settings/ini_store.h"
#include "util/file_refusal.h"
#include "util/paths.h"
#include "util/strings.h"

namespace {

constexpr int kMessageInfoLines = 14;
constexpr int kValueColumn = 15;  // columns 1..14 carry a label
constexpr int kMessageFileLine = 2;

Text IniValue(const SettingsRecord& settings, IniStore& settings_file, const Text& section,
              const Text& key) {
    Text value;
    ReadIniString(settings_file, settings.SettingsFile, section, key, value, Text());
    return value;
}

// The value of a line: its text from column 15 on, blanks trimmed at both ends.
std::string_view LineValue(std::string_view line) {
    if (line.size() < kValueColumn) return {};
    std::string_view value = line.substr(kValueColumn - 1);
    std::size_t first = value.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return value.substr(first, value.find_last_not_of(' ') - first + 1);
}

}  // namespace

void ReadMessageInfo(const Text& path, MessageInfoRecord& message) {
    TextFile file;
    CheckIo(TextOpenRead(path.View(), file));
    Text values[kMessageInfoLines + 1];
    for (int line = 1; line <= kMessageInfoLines; ++line) {
        // Lines missing at the end of the file give empty values.
        if (!TextEof(file)) {
            // A line counts with its first 255 characters; the message file's line is taken
            // whole, as its path would name another file cut.
            std::string text;
            CheckIo(TextReadLongLine(file, text, line == kMessageFileLine ? kLongestLongLine : Text::kMax));
            std::string_view value = LineValue(text);
            if (value.size() > Text::kMax) {
                TextClose(file);
                FatalError("The message path in " + path.Str() + " is longer than 255 characters: " +
                               std::string(value.substr(0, Text::kMax)) + "...",
                           1);
            }
            values[line] = value;
        }
        // A read that fails ends the data for TextEof as the end would: it is an error, never
        // a short file (or one of another format).
        CheckIo(file.error);
        // Only the first character of the first value counts as the format mark.
        if (line == 1 && (values[1].empty() || values[1][0] != '1')) {
            TextClose(file);
            ConsoleErrorLine("\xFE Error: Wrong MsgInfo.Sys");
            ProgramExit(0);
        }
    }
    CheckIo(TextClose(file));
    message.FormatMark = values[1];
    message.MessageFile = values[2];
    message.Sender = values[3];
    message.Receiver = values[4];
    message.Subject = values[5];
    message.DateWritten = values[6];
    message.TimeWritten = values[7];
    message.Area = values[8];
    // Lines 9, 10 and 14 carry nothing the pop-up uses.
    message.SenderAddress = values[11];
    message.ReceiverAddress = values[12];
    message.Group = values[13];
    // The zone is the address up to its ":"; an address without one gives its first five.
    message.SenderZone = ExtractWord(Text(message.SenderAddress), 1, ":");
    message.ReceiverZone = ExtractWord(Text(message.ReceiverAddress), 1, ":");
}

void ChooseTaglineFileAndIdentity(SettingsRecord& settings, IniStore& settings_file,
                                  const MessageInfoRecord& message) {
    settings.TagFile = IniValue(settings, settings_file, "Echo", Text(message.Area));
    if (settings.TagFile.empty())
        settings.TagFile = IniValue(settings, settings_file, "Group", WordAt(Text(message.Group), 1));
    Text identity = "User_" + WordAt(Text(message.Group), 2);
    settings.Name = IniValue(settings, settings_file, identity, "Name");
    settings.Address = IniValue(settings, settings_file, identity, "Address");
    settings.Email = IniValue(settings, settings_file, identity, "Email");
    settings.ToZone = IniValue(settings, settings_file, "Zones", Text(message.ReceiverZone));
    settings.FromZone = IniValue(settings, settings_file, "Zones", Text(message.SenderZone));
    // The area wants no tagline.
    if (UpperCase(Trim(settings.TagFile, ' ')) == "NO") ProgramExit(0);
    // Only the configured file's name counts: it is always taken from the program directory,
    // always with the extension .TAG; a missing one falls back on the default file, and so
    // does one whose path would not fit a text, after a box that says so.
    Text configured = NameExtOf(settings.TagFile);
    Text in_program_directory;
    if (!JoinPathWhole(settings.ProgramPath, configured, in_program_directory) ||
        !ChangeExtWhole(in_program_directory, "TAG", settings.TagFile)) {
        settings.TagFile.Clear();
        MessageBox("Path too long for the tagline file|" + configured, 10, 10, 70, 13,
                   static_cast<std::uint8_t>(settings.RevHigh));
    }
    // The name in capitals, as DOS would give it; the program directory keeps its real case,
    // which on Linux is another directory than its capitals.
    if (!settings.TagFile.empty())
        settings.TagFile = settings.ProgramPath + UpperCase(NameExtOf(settings.TagFile));
    // An area's file that is no file, or another user's link, is refused in a box, and the
    // area's entry stays as it is: learn mode would otherwise replace it by the default. Each
    // choice decides anew, the one after a set-up run too.
    settings.AreaFileRefused = false;
    if (const Text why = RefusalOf(settings.TagFile.View()); !why.empty()) {
        settings.AreaFileRefused = true;
        MessageBox(NameExtOf(settings.TagFile) + ": " + why, 5, 10, 75, 12,
                   static_cast<std::uint8_t>(settings.RevHigh));
    }
    if (settings.AreaFileRefused || !FileExists(settings.TagFile))
        settings.TagFile = settings.ProgramPath + "QUILO.TAG";
}

// A file the run needs that is there but must not be used ends the run with a line that says
// why, where a missing one says it cannot be found.
void RefuseUnusable(const Text& path) {
    if (const Text why = RefusalOf(path.View()); !why.empty()) FatalError(" " + path.Str() + ": " + why.Str(), 1);
}

// A link another user planted where the run reads and writes the mail reader's files.
void RefuseForeignLink(const Text& path) {
    if (!PathLinkMayBeFollowed(path.View()))
        FatalError(" " + path.Str() + ": " + DosErrorWords(kDosLinkRefused).Str(), 1);
}

void LoadHostContext(PopupRunRecord& run, SettingsRecord& settings, IniStore& settings_file) {
    Text default_tags = settings.ProgramPath + "QUILO.TAG";
    // The default tagline file must always be there: every area falls back on it.
    RefuseUnusable(default_tags);
    if (!FileExists(default_tags))
        FatalError(" Can not find " + default_tags + ". This must be available!!", 1);
    if (!EmsPresent())
        FatalError("No EMS installed. This program needs EMS, so install a memorymanager.", 2);
    Text message_info;
    // Cut, the path would name another file.
    if (!JoinPathWhole(settings.TermailPath, "MSGINFO.SYS", message_info))
        FatalError(TermailPathTooLongText(settings), 1);
    RefuseForeignLink(message_info);
    if (!FileExists(message_info)) FatalError(" Can not find " + message_info, 1);
    ReadMessageInfo(message_info, run.MessageInfo);
    const Text& message = run.MessageInfo.MessageFile;
    RefuseForeignLink(message);
    if (!FileExists(message)) FatalError(" Can not find " + message, 1);
    // A message that already ends with an origin line is left alone.
    if (ScanMessage(message, run.Scan)) ProgramExit(0);
    ChooseTaglineFileAndIdentity(settings, settings_file, run.MessageInfo);
}
