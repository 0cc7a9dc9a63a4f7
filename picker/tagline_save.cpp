#include "picker/tagline_save.h"

#include <string>
#include <vector>

#include "picker/replace_text_file.h"
#include "picker/tagline_text.h"
#include "platform/files/file_lock.h"
#include "platform/files/files.h"
#include "platform/files/text_file.h"
#include "settings/lock_give_up.h"

namespace {

struct LinesNow {
    std::vector<std::string> lines;
    LineEnds ends = LineEnds::kCrLf;
};

std::vector<std::string> StoreEntries(TaglineStore& store) {
    std::vector<std::string> entries;
    entries.reserve(static_cast<std::size_t>(store.count > 0 ? store.count : 0));
    Text tagline;
    for (std::int32_t i = 1; i <= store.count; ++i) {
        tagline.Clear();
        ReadTagline(store, i, tagline);
        entries.push_back(tagline.Str());
    }
    return entries;
}

// The file's lines as the loader takes them, all of them. A file that is gone counts as the
// lines this run knew: nothing of another run is there to keep.
TaglineSaveRefusal ReadLinesNow(const Text& path, const TaglineFileBase& base, LineEnds known_ends,
                                LinesNow& now) {
    TextFile file;
    if (TextOpenRead(path.View(), file) != kDosOk) {
        std::uint8_t attributes = 0;
        if (DosGetAttributes(path.View(), attributes) == kDosOk) return TaglineSaveRefusal::kUnreadable;
        now.lines = LinesOf(base.lines);
        now.ends = known_ends;
        return TaglineSaveRefusal::kNone;
    }
    Text line;
    bool cut = false;
    while (!TextEof(file) && file.error == kDosOk) {
        if (TextReadLine(file, line) != kDosOk) break;
        cut = cut || file.line_cut;
        RemoveTildes(line);
        now.lines.push_back(line.Str());
    }
    const bool failed = file.error != kDosOk;
    const bool goes_on = file.more_after_mark;
    now.ends = TextLineEnds(file);
    TextClose(file);
    if (failed) return TaglineSaveRefusal::kUnreadable;
    if (cut) return TaglineSaveRefusal::kCut;
    if (goes_on) return TaglineSaveRefusal::kGoesOn;
    return TaglineSaveRefusal::kNone;
}

}  // namespace

TaglineSaveOutcome SaveTaglineChanges(TaglineStore& store, const Text& path, LineEnds known_ends,
                                      TaglineFileBase& base) {
    const std::vector<std::string> entries = StoreEntries(store);
    const std::vector<TaglineChange> changes = TaglineChangesOf(base, entries);
    TaglineSaveOutcome outcome;
    // Saves of other runs come whole before or after this one, from the reading to the
    // rename. Where no lock can be had (a directory this user may not write to), the save
    // goes on without, as the file cannot be replaced there either.
    FileLock lock;
    if (const int locked = LockFileBeside(path.View(), lock); MustGiveUp(locked)) GiveUpOnLock(lock, locked);
    LinesNow now;
    outcome.refusal = ReadLinesNow(path, base, known_ends, now);
    if (outcome.refusal == TaglineSaveRefusal::kNone) {
        TaglineMerge merge = MergeTaglineChanges(LinesOf(base.lines), changes, now.lines);
        outcome.written = ReplaceTextFile(path, [&](TextFile& file) {
            file.write_ends = now.ends;
            for (const std::string& line : merge.lines) TextWriteLine(file, line);
        });
        outcome.changed_meanwhile = merge.changed_meanwhile;
        if (outcome.written) base = BaseAfterSave(base, entries, changes, merge);
    }
    UnlockFile(lock);
    return outcome;
}
