#include "popup/message_rewrite.h"

#include "platform/files.h"
#include "platform/runtime.h"
#include "popup/macros.h"
#include "popup/run_state.h"
#include "settings/settings.h"
#include "util/paths.h"
#include "util/strings.h"
#include "util/transforms.h"

namespace {

// The look-alike of each letter A..Z, upper case and lower case.
struct HighLetter {
    unsigned char upper, lower;
};
constexpr HighLetter kHighLetters[26] = {
    {0x92, 0xE0}, {0xE1, 0xE1}, {0x80, 0x87}, {0xEB, 0xEB}, {0xE4, 0xEE}, {0x9F, 0x9F},
    {'g', 'g'},   {0xD7, 0xD7}, {0xB3, 0xB3}, {0xF5, 0xFB}, {'k', 'k'},   {0x9C, 0x9C},
    {'m', 'm'},   {0x14, 0x14}, {0xED, 0xED}, {'p', 'p'},   {'q', 'q'},   {0xE2, 0xE2},
    {'s', 's'},   {0xC2, 0xC2}, {'u', 'u'},   {0x1F, 0x1F}, {'w', 'w'},   {'x', 'x'},
    {0x9D, 0x9D}, {'z', 'z'},
};

constexpr int kDefaultTagWrap = 75;
constexpr int kTearlineExtraLength = 60;

}  // namespace

Text HighCharacters(const Text& text) {
    Text result = text;
    for (std::size_t i = 0; i < result.size(); ++i) {
        char c = text[i];
        bool upper = c >= 'A' && c <= 'Z';
        bool lower = c >= 'a' && c <= 'z';
        if (!upper && !lower) continue;
        char letter = upper ? c : static_cast<char>(c - 'a' + 'A');
        // N and R right after "/" stay, so that the markers "/N" and "/R" keep working.
        if ((letter == 'N' || letter == 'R') && i > 0 && text[i - 1] == '/') continue;
        const HighLetter& high = kHighLetters[letter - 'A'];
        result[i] = static_cast<char>(upper ? high.upper : high.lower);
    }
    return result;
}

bool ApplyMarkers(Text& text) {
    int at = Pos("/R", UpperCase(text));
    bool encrypt = at > 0;
    if (encrypt) Delete(text, at, 2);
    at = Pos("/H", UpperCase(text));
    if (at > 0) {
        Delete(text, at, 2);
        text = HighCharacters(text);
    }
    return encrypt;
}

bool RewriteMessage(const Text& directory) {
    TextFile message;
    if (TextOpenRead(Text(MessageInfo.MessageFile).View(), message) != 0) return false;
    TextFile work;
    if (TextCreate((directory + "QUILO.MSG").View(), work) != 0) {
        TextClose(message);
        return false;
    }
    bool ok = true;
    while (ok && !TextEof(message)) {
        Text line;
        if (TextReadLine(message, line, LineRule::kTagline) != 0) {
            ok = false;
            break;
        }
        line = ExpandMacros(line);
        // A marker in a message line encrypts that whole line.
        if (ApplyMarkers(line)) line = Rot13(line);
        if (TextWriteLine(work, line.View()) != 0) ok = false;
    }
    if (TextClose(work) != 0) ok = false;
    if (TextClose(message) != 0) ok = false;
    return ok;
}

std::uint16_t ReplaceMessage() {
    Text message = Text(MessageInfo.MessageFile);
    Text backup = ChangeExt(message, "QLK");
    int status = 0;
    if (FileExists(backup)) status = DosErase(backup.View());
    if (status != 0) return static_cast<std::uint16_t>(status);
    status = DosRename(message.View(), backup.View());
    if (status != 0) return static_cast<std::uint16_t>(status);
    status = DosRename((Settings.ProgramPath + "QUILO.MSG").View(), message.View());
    if (status != 0) {
        // The message must never exist only as the backup: give it its name back.
        DosRename(backup.View(), message.View());
    }
    return static_cast<std::uint16_t>(status);
}

void AppendTagline() {
    bool encrypt = ApplyMarkers(Tagline);
    TextFile file;
    // Appending starts at an end-of-file mark in the last 128 bytes, overwriting it.
    CheckIo(TextAppend(Text(MessageInfo.MessageFile).View(), file));
    // Ends a last line without line end, or leaves one empty line after the message.
    CheckIo(TextWrite(file, "\r\n"));
    Text marker = Text(Settings.Marker) + ' ';
    auto write_part = [&](const Text& part) {
        CheckIo(TextWriteLine(file, (marker + (encrypt ? Rot13(part) : part)).View()));
    };
    if (Pos("/N", UpperCase(Tagline)) > 0) {
        // Split at every "/N", never word-wrapped.
        while (!Tagline.empty()) write_part(SplitAt("/N", Tagline));
    } else {
        // A width outside 1..255 would never make progress; such a setting wraps at 75.
        int width = Settings.TagWrap >= 1 && Settings.TagWrap <= 255 ? Settings.TagWrap
                                                                     : kDefaultTagWrap;
        while (!Tagline.empty()) write_part(NextWrapPart(Tagline, width));
    }
    if (Settings.Tearline) {
        Text tearline = Settings.DefTearLine + ' ' + kVersionText + ' ' +
                        Copy(ExpandMacros(Settings.AddToTearline), 1, kTearlineExtraLength);
        CheckIo(TextWriteLine(file, tearline.View()));
    }
    CheckIo(TextClose(file));
}
