#include "popup/message_rewrite.h"

#include "platform/files/backup_name.h"
#include "platform/files/dos_error_words.h"
#include "platform/files/files.h"
#include "platform/files/replace_file.h"
#include "platform/files/text_file.h"
#include "platform/files/untyped_file.h"
#include "platform/terminal/console.h"
#include "popup/macros.h"
#include "util/paths.h"
#include "util/strings.h"
#include "util/transforms.h"
#include "util/version.h"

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

std::vector<Text> TaglineLines(Text tagline, const SettingsRecord& settings) {
    std::vector<Text> lines;
    const bool encrypt = ApplyMarkers(tagline);
    const Text marker = Text(settings.Marker) + ' ';
    auto add_part = [&](const Text& part) { lines.push_back(marker + (encrypt ? Rot13(part) : part)); };
    if (Pos("/N", UpperCase(tagline)) > 0) {
        // Split at every "/N", never word-wrapped.
        while (!tagline.empty()) add_part(SplitAt("/N", tagline));
    } else {
        // A width outside 1..255 would never make progress; such a setting wraps at 75.
        int width = settings.TagWrap >= 1 && settings.TagWrap <= 255 ? settings.TagWrap
                                                                     : kDefaultTagWrap;
        while (!tagline.empty()) add_part(NextWrapPart(tagline, width));
    }
    return lines;
}

namespace {

// A message line as the rewrite writes it: macros expanded, markers applied. A line that a
// text cannot hold, before or after the expansion, is written as it stands: no text of the
// message is ever cut away.
std::string RewrittenLine(const std::string& whole, const PopupRunRecord& run,
                          const SettingsRecord& settings) {
    if (whole.size() > Text::kMax) return whole;
    bool cut = false;
    Text line = ExpandMacros(Text(whole), run, settings, &cut);
    if (cut) return whole;
    // A marker in a message line encrypts that whole line.
    if (ApplyMarkers(line)) line = Rot13(line);
    return line.Str();
}

// Writes the tagline block with the file's line ends: a line end (it ends a last line without
// one, or leaves an empty line after the message), the tagline's lines behind the marker, the
// tearline. Returns the first failed write's error, 0 when all went into the file's buffer.
int WriteTaglineBlock(TextFile& file, const Text& tagline, const PopupRunRecord& run,
                      const SettingsRecord& settings) {
    int status = TextWrite(file, LineEndText(file.write_ends));
    for (const Text& line : TaglineLines(tagline, settings))
        if (status == 0) status = TextWriteLine(file, line.View());
    if (settings.Tearline && status == 0) {
        Text tearline = settings.DefTearLine + ' ' + kVersionText + ' ' +
                        Copy(ExpandMacros(settings.AddToTearline, run, settings), 1, kTearlineExtraLength);
        status = TextWriteLine(file, tearline.View());
    }
    return status;
}

void DropWork(MessageWork& work) {
    if (work.file.file.handle >= 0) TextClose(work.file);
    EraseFileBeside(work.beside);
}

}  // namespace

bool RewriteMessage(const Text& message_file, MessageWork& work, const PopupRunRecord& run,
                    const SettingsRecord& settings) {
    // The rewritten message keeps the line ends it had.
    LineEnds ends = LineEnds::kCrLf;
    if (FileLineEnds(message_file.View(), ends) != 0) return false;
    TextFile message;
    if (TextOpenRead(message_file.View(), message) != 0) return false;
    // The new message may replace a read-only one, as a rename over it would under DOS.
    int created = CreateFileBeside(message_file.View(), work.beside, ReadOnlyTarget::kReplaced);
    if (created == 0) created = TextCreateBeside(work.beside, work.file);
    if (created != 0) {
        // A full disk and an owner the new file cannot keep are told; a directory that takes no
        // file leaves the message as it is.
        if (created == kDosWriteFault || created == kDosOwnerNotKept) work.write_error = created;
        TextClose(message);
        DropWork(work);
        return false;
    }
    work.file.write_ends = ends;
    bool ok = true;
    std::string line;
    while (ok && !TextEof(message)) {
        // A line too long to hold is not rewritten: the message stays as it is.
        if (TextReadLongLine(message, line) != 0 || message.line_cut) {
            ok = false;
            break;
        }
        if (int status = TextWriteLine(work.file, RewrittenLine(line, run, settings)); status != 0) {
            work.write_error = status;
            ok = false;
        }
    }
    // A message that goes on behind an end mark is not replaced: the rewrite would drop what
    // follows the mark.
    if (message.more_after_mark) ok = false;
    if (TextClose(message) != 0) ok = false;
    if (!ok) DropWork(work);
    return ok;
}

int AppendTaglineToWork(MessageWork& work, const Text& tagline, const PopupRunRecord& run,
                        const SettingsRecord& settings) {
    int status = WriteTaglineBlock(work.file, tagline, run, settings);
    int closing = TextClose(work.file);
    if (status == 0) status = closing;
    if (status != 0) {
        work.write_error = status;
        DropWork(work);
    }
    return status;
}

void WarnMessageNotRewritten(const Text& message, int write_error) {
    // Built whole: a long path must not cut the reason off.
    ConsoleWriteLine("\xFE Warning: message not rewritten: " + message.Str() + ": " +
                     DosErrorWords(write_error).Str());
}

std::uint16_t ReplaceMessage(const Text& message, MessageWork& work) {
    Text backup;
    // A backup name that does not fit a text would name another file, cut: the message is
    // then left as it is, as when the backup cannot be made.
    int status = ChangeExtWhole(message, "QLK", backup) ? 0 : kDosPathNotFound;
    if (status == 0 && FileExists(backup)) status = DosErase(backup.View());
    // The message never exists only as the backup, not even for a moment that a crash could
    // hit: the original gets the backup name as a second name first, then the rewritten file
    // takes the message's name in one step (through a link, the name of the file it names).
    if (status == 0) status = DosKeepBackup(message.View(), backup.View());
    if (status != 0) {
        DropWork(work);
        return static_cast<std::uint16_t>(status);
    }
    status = CommitFileBeside(work.beside);  // renamed, or erased when it cannot be
    if (status != 0) {
        // The message stays as it was, and loses the second name again, which would otherwise
        // take the tagline along with it.
        DosErase(backup.View());
    }
    return static_cast<std::uint16_t>(status);
}

namespace {

// Cuts the message back to where the append began, so that a failed append never leaves
// part of a tagline behind it; what stood behind an end mark there goes back. The failure is
// reported all the same, so this cut's own result is not.
void CutBackMessage(const Text& message, TextFile& file, std::int64_t start) {
    if (file.file.handle >= 0) DosClose(file.file);
    DosFile cut;
    if (DosOpen(message.View(), FileMode::kReadWrite, cut) != kDosOk) return;
    if (DosSeek(cut, start) == kDosOk && DosTruncate(cut) == kDosOk && !file.kept_after_mark.empty())
        DosWrite(cut, file.kept_after_mark.data(), static_cast<std::uint32_t>(file.kept_after_mark.size()));
    DosClose(cut);
}

}  // namespace

int AppendTagline(const Text& message, const Text& tagline, const PopupRunRecord& run,
                  const SettingsRecord& settings) {
    TextFile file;
    // The lines appended end as the message's lines do.
    LineEnds ends = LineEnds::kCrLf;
    if (int status = FileLineEnds(message.View(), ends); status != 0) return status;
    // Appending starts at an end-of-file mark in the last 128 bytes, overwriting it.
    if (int status = TextAppend(message.View(), file); status != 0) return status;
    file.write_ends = ends;
    // The file ends where the writing starts (an end-of-file mark is cut off by the append).
    std::int64_t start = 0;
    if (int status = DosSize(file.file, start); status != kDosOk) {
        TextClose(file);  // nothing is written yet
        return status;
    }
    int status = WriteTaglineBlock(file, tagline, run, settings);
    if (status == 0) status = TextClose(file);
    if (status != 0) CutBackMessage(message, file, start);
    return status;
}
