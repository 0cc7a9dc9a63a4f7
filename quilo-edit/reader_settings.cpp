/*
 * Finds the charset and user name for a reply in the configuration files of the mail reader that
 * wrote it. ReaderOfReplyFile picks the reader from the reply's file name, and that choice sends
 * ReaderCharset and ReaderUser either to the "KEY: value" lines of .mmailrc or to mutt's "set"
 * lines. The files are read anew on each lookup, and one that cannot be opened counts as having no
 * lines.
 */
#include "quilo-edit/reader_settings.h"

#include <string_view>
#include <vector>

#include "platform/files/file_kind.h"
#include "platform/files/files.h"
#include "platform/files/text_file.h"
#include "platform/process/host.h"
#include "quilo-edit/charset.h"
#include "quilo-edit/reader_text.h"
#include "quilo-edit/reply_facts.h"

namespace {

// An empty result can mean an unopened file or an empty one, so callers ask FileKindOf when the
// difference matters.
std::vector<std::string> LinesOfFile(const std::string& path) {
    std::vector<std::string> lines;
    TextFile file;
    if (TextOpenRead(path, file) != kDosOk) return lines;
    std::string line;
    while (!TextEof(file) && TextReadLongLine(file, line) == kDosOk) lines.push_back(line);
    TextClose(file);
    return lines;
}

// The value of "KEY: value" in a .mmailrc; found is false when no line has the key.
std::string MmailValue(const char* key, bool& found) {
    found = false;
    std::vector<std::string> places;
    if (const std::string mmail = GetEnvironment("MMAIL"); !mmail.empty()) places.push_back(mmail + "/.mmailrc");
    if (const std::string home = GetEnvironment("HOME"); !home.empty()) places.push_back(home + "/.mmailrc");
    for (const std::string& place : places) {
        for (const std::string& line : LinesOfFile(place)) {
            // The first colon splits the line, so a value may hold colons itself: "UserName: a:b"
            // gives "a:b".
            const std::size_t colon = line.find(':');
            if (colon == std::string::npos || !SameLetters(Trimmed(std::string_view(line).substr(0, colon)), key))
                continue;
            found = true;
            return std::string(Trimmed(std::string_view(line).substr(colon + 1)));
        }
        // A regular file without the key ends the search too, so the one in HOME is not consulted
        // and found stays false.
        if (FileKindOf(place) == FileKind::kRegular) return std::string();  // the reader reads the first one there
    }
    return std::string();
}

// The value of "set NAME=VALUE" (quotes taken off) in the first configuration file of mutt or
// neomutt that is there; the last line that sets it counts, as the reader takes them in turn.
std::string MuttValue(const char* name) {
    const std::string home = GetEnvironment("HOME");
    std::string value;
    for (const char* place : {"/.neomuttrc", "/.config/neomutt/neomuttrc", "/.muttrc", "/.mutt/muttrc",
                              "/.config/mutt/muttrc"}) {
        if (FileKindOf(home + place) != FileKind::kRegular) continue;
        for (const std::string& whole : LinesOfFile(home + place)) {
            std::string_view line = Trimmed(whole);
            if (!line.starts_with("set ")) continue;
            line = Trimmed(line.substr(4));
            const std::size_t equals = line.find('=');
            if (equals == std::string_view::npos || Trimmed(line.substr(0, equals)) != name) continue;
            std::string_view found = Trimmed(line.substr(equals + 1));
            // The trailing comment goes before the quotes, because the quote test needs the
            // closing quote as the last character: "utf-8" # mine becomes "utf-8" in quotes, then
            // plain utf-8.
            if (const std::size_t hash = found.find(" #"); hash != std::string_view::npos) found = Trimmed(found.substr(0, hash));
            if (found.size() >= 2 && (found.front() == '"' || found.front() == '\'') && found.back() == found.front())
                found = found.substr(1, found.size() - 2);
            value = std::string(found);
        }
        // The first file present decides alone, even when it never sets the name and value is
        // still empty.
        break;
    }
    return value;
}

}  // namespace

MailReader ReaderOfReplyFile(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
    return name.starts_with("mutt-") || name.starts_with("neomutt-") ? MailReader::kMutt : MailReader::kMultiMail;
}

std::string ReaderCharset(MailReader reader) {
    std::string charset;
    if (reader == MailReader::kMultiMail) {
        bool found = false;
        const std::string named = MmailValue("Charset", found);
        // A charset name that CharsetNamed turns down ends in the same default as a missing line.
        if (found && CharsetNamed(named, charset)) return charset;
        return "ISO-8859-1";
    }
    if (CharsetNamed(MuttValue("charset"), charset)) return charset;
    return LocaleCharset();
}

std::string ReaderUser(MailReader reader) {
    if (std::string user = GetEnvironment("QUILO_USER"); !user.empty()) return user;
    if (reader == MailReader::kMultiMail) {
        bool found = false;
        // found is not needed here, since an empty string already tells the caller that no name is
        // set.
        return MmailValue("UserName", found);
    }
    for (const char* name : {"realname", "real_name"})
        if (std::string user = MuttValue(name); !user.empty()) return user;
    // Without a "from" setting MailboxName gets an empty string and gives one back.
    return MailboxName(MuttValue("from"));
}
