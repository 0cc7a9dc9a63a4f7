#include "picker/tagline_history.h"

#include <string>
#include <unordered_set>

#include "picker/replace_text_file.h"
#include "platform/files.h"
#include "platform/text_file.h"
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

void LoadHistory() {
    History.loaded = true;
    History.taglines.clear();
    TextFile file;
    if (TextOpenRead(HistoryFilePath().View(), file) != kDosOk) {
        // Only a missing file is an empty history; one that is there is kept.
        std::uint8_t attributes = 0;
        History.read_failed = DosGetAttributes(HistoryFilePath().View(), attributes) == kDosOk;
        return;
    }
    Text line;
    while (!TextEof(file)) {
        if (TextReadLine(file, line) != kDosOk) {
            History.read_failed = true;
            break;
        }
        History.taglines.push_back(line);
    }
    if (file.error != kDosOk) History.read_failed = true;
    TextClose(file);
    // A file made longer by hand keeps its newest lines.
    if (History.taglines.size() > kHistoryLength)
        History.taglines.erase(History.taglines.begin(),
                               History.taglines.end() - kHistoryLength);
    KeepKeys();
}

// The whole file, or nothing: the old file stays when any step fails.
void WriteHistory() {
    if (History.read_failed) return;
    ReplaceTextFile(HistoryFilePath(), [](TextFile& file) {
        for (const Text& tagline : History.taglines) TextWriteLine(file, tagline.View());
    });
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
    History.taglines.push_back(tagline);
    if (History.taglines.size() > kHistoryLength) History.taglines.erase(History.taglines.begin());
    KeepKeys();
    WriteHistory();
}
