#include "picker/tagline_history.h"

#include <string>
#include <unordered_set>

#include "picker/replace_text_file.h"
#include "platform/files/file_lock.h"
#include "platform/files/files.h"
#include "platform/files/text_file.h"
#include "settings/lock_give_up.h"
#include "settings/settings.h"
#include "util/strings.h"

namespace {

struct HistoryState {
    bool loaded = false;
    bool read_failed = false;    // then the file is not written: it would lose its rest
    std::vector<Text> taglines;  // oldest first
    std::unordered_set<std::string> keys;  // TaglineKey of each, for RecentlyUsed
};
HistoryState History;

void KeepKeys() {
    History.keys.clear();
    for (const Text& tagline : History.taglines) History.keys.insert(TaglineKey(tagline));
}

// The file's lines, oldest first, its newest kHistoryLength of them. False for a file that
// is there but cannot be read whole; a missing one is empty.
bool ReadHistoryFile(std::vector<Text>& taglines) {
    taglines.clear();
    TextFile file;
    if (TextOpenRead(HistoryFilePath().View(), file) != kDosOk) {
        std::uint8_t attributes = 0;
        return DosGetAttributes(HistoryFilePath().View(), attributes) != kDosOk;
    }
    bool whole = true;
    Text line;
    while (!TextEof(file)) {
        if (TextReadLine(file, line) != kDosOk) {
            whole = false;
            break;
        }
        taglines.push_back(line);
    }
    if (file.error != kDosOk) whole = false;
    TextClose(file);
    // A file made longer by hand keeps its newest lines.
    if (taglines.size() > kHistoryLength)
        taglines.erase(taglines.begin(), taglines.end() - kHistoryLength);
    return whole;
}

void LoadHistory() {
    History.loaded = true;
    History.read_failed = !ReadHistoryFile(History.taglines);
    KeepKeys();
}

void AddNewest(std::vector<Text>& taglines, const Text& tagline) {
    taglines.push_back(tagline);
    if (taglines.size() > kHistoryLength) taglines.erase(taglines.begin());
}

// The newest tagline goes to the end of the file as it stands now, under its lock, so that
// the taglines other runs added meanwhile stay. The whole file, or nothing: the old file
// stays when any step fails.
void WriteHistory(const Text& newest) {
    if (History.read_failed) return;
    FileLock lock;
    if (const int locked = LockFileBeside(HistoryFilePath().View(), lock); MustGiveUp(locked)) GiveUpOnLock(lock, locked);
    std::vector<Text> now;
    if (ReadHistoryFile(now)) {
        AddNewest(now, newest);
        ReplaceTextFile(HistoryFilePath(), [&now](TextFile& file) {
            for (const Text& tagline : now) TextWriteLine(file, tagline.View());
        });
    }
    UnlockFile(lock);
}

}  // namespace

Text HistoryFilePath() { return Settings.SettingsFile + ".HIS"; }

const std::vector<Text>& RecentTaglines() {
    if (!History.loaded) LoadHistory();
    return History.taglines;
}

std::string TaglineKey(const Text& tagline) { return UpperCase(Trim(tagline)).Str(); }

bool SameTagline(const Text& a, const Text& b) { return TaglineKey(a) == TaglineKey(b); }

bool RecentlyUsed(const Text& tagline) {
    RecentTaglines();
    return History.keys.count(TaglineKey(tagline)) > 0;
}

void RememberAppendedTagline(const Text& tagline) {
    RecentTaglines();
    AddNewest(History.taglines, tagline);
    KeepKeys();
    WriteHistory(tagline);
}
