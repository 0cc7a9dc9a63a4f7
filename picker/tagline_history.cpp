/*
 * Keeps the recent taglines twice, in memory and in a file. The first call of RecentTaglines loads
 * the memory copy, which is not read again afterwards. A new tagline goes into both by AddNewest,
 * but the file's lines are read afresh under the lock first, so the file can hold lines of other
 * runs that this run's list lacks.
 */
#include "picker/tagline_history.h"

#include <string>

#include "picker/replace_text_file.h"
#include "platform/files/file_lock.h"
#include "platform/files/files.h"
#include "platform/files/text_file.h"
#include "settings/lock_give_up.h"
#include "util/strings.h"

namespace {

// Built anew after each change: the same tagline can be listed twice, so dropping the oldest
// line's key alone could lose one that a later line still needs.
void KeepKeys(TaglineHistory& history) {
    history.keys.clear();
    for (const Text& tagline : history.taglines) history.keys.insert(TaglineKey(tagline));
}

}  // namespace

bool ReadHistoryFile(const Text& path, std::vector<Text>& taglines, LineEnds* ends) {
    taglines.clear();
    TextFile file;
    if (TextOpenRead(path.View(), file) != kDosOk) {
        std::uint8_t attributes = 0;
        // Attributes that can be read mean the file is there but did not open, which is a failure;
        // otherwise it counts as missing and empty. ends is left as the caller set it.
        return DosGetAttributes(path.View(), attributes) != kDosOk;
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
    // A failed read can also end the loop through TextEof, so the error is looked at once more.
    if (file.error != kDosOk) whole = false;
    if (ends != nullptr) *ends = TextLineEnds(file);
    TextClose(file);
    // A file made longer by hand keeps its newest lines.
    if (taglines.size() > kHistoryLength)
        taglines.erase(taglines.begin(), taglines.end() - kHistoryLength);
    return whole;
}

void AddToHistoryFile(const Text& path, const Text& newest,
                      void (*add)(std::vector<Text>& lines, const Text& newest)) {
    FileLock lock;
    if (const int locked = LockFileBeside(path.View(), lock); MustGiveUp(locked)) GiveUpOnLock(lock, locked);
    std::vector<Text> now;
    // The file keeps its line ends; a new one gets CR LF.
    LineEnds ends = LineEnds::kCrLf;
    // After a failed read nothing is written, as now may hold just part of the lines.
    if (ReadHistoryFile(path, now, &ends)) {
        add(now, newest);
        ReplaceTextFile(path, [&now, ends](TextFile& file) {
            file.write_ends = ends;
            for (const Text& line : now) TextWriteLine(file, line.View());
        });
    }
    UnlockFile(lock);
}

namespace {

void LoadHistory(TaglineHistory& history) {
    history.loaded = true;
    // Lines read before a failure stay in the list and still count as recently used.
    history.read_failed = !ReadHistoryFile(history.path, history.taglines);
    KeepKeys(history);
}

// Drops one line at most, so the list must come in with no more than kHistoryLength: 50 lines
// become 51, then 50 again.
void AddNewest(std::vector<Text>& taglines, const Text& tagline) {
    taglines.push_back(tagline);
    if (taglines.size() > kHistoryLength) taglines.erase(taglines.begin());
}

void WriteHistory(const TaglineHistory& history, const Text& newest) {
    if (history.read_failed) return;
    AddToHistoryFile(history.path, newest, AddNewest);
}

}  // namespace

Text HistoryFilePath(const Text& settings_file) { return settings_file + ".HIS"; }

TaglineHistory HistoryBeside(const Text& settings_file) {
    TaglineHistory history;
    history.path = HistoryFilePath(settings_file);
    return history;
}

const std::vector<Text>& RecentTaglines(TaglineHistory& history) {
    if (!history.loaded) LoadHistory(history);
    return history.taglines;
}

std::string TaglineKey(const Text& tagline) { return UpperCase(Trim(tagline)).Str(); }

bool SameTagline(const Text& a, const Text& b) { return TaglineKey(a) == TaglineKey(b); }

bool RecentlyUsed(TaglineHistory& history, const Text& tagline) {
    RecentTaglines(history);
    return history.keys.count(TaglineKey(tagline)) > 0;
}

void RememberAppendedTagline(TaglineHistory& history, const Text& tagline) {
    // Must come before the addition: a later load would clear the list, and WriteHistory needs
    // read_failed to be settled.
    RecentTaglines(history);
    AddNewest(history.taglines, tagline);
    KeepKeys(history);
    WriteHistory(history, tagline);
}
