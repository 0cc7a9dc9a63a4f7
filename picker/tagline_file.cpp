#include "picker/tagline_file.h"

#include "picker/tagline_save.h"
#include "picker/tagline_store.h"
#include "platform/files/files.h"
#include "platform/files/text_file.h"
#include "platform/process/runtime.h"
#include "screen/boxes.h"
#include "settings/settings.h"
#include "util/paths.h"
#include "util/strings.h"

bool TaglineFileIncomplete = false;
bool TaglineFileUnreadable = false;
bool TaglineFileCut = false;
bool TaglineFileGoesOn = false;
LineEnds TaglineFileLineEnds = LineEnds::kCrLf;

namespace {

std::uint8_t BoxAttr() { return static_cast<std::uint8_t>(Settings.RevHigh); }

// The reason the file as loaded may not be written, if any.
TaglineSaveRefusal RefusalOfLoad() {
    if (TaglineFileIncomplete) return TaglineSaveRefusal::kIncomplete;
    if (TaglineFileCut) return TaglineSaveRefusal::kCut;
    if (TaglineFileGoesOn) return TaglineSaveRefusal::kGoesOn;
    if (TaglineFileUnreadable) return TaglineSaveRefusal::kUnreadable;
    return TaglineSaveRefusal::kNone;
}

// Says why the file is not saved; false when it may be.
bool RefuseSave(TaglineSaveRefusal refusal, const Text& path) {
    switch (refusal) {
        case TaglineSaveRefusal::kNone: return false;
        case TaglineSaveRefusal::kIncomplete:
            MessageBox("Too many taglines in this file!|Only " +
                           IntToStr(TaglineCapacity(Settings.MaxTagLines)) +
                           " lines read, so the file is not saved.",
                       10, 10, 70, 13, BoxAttr());
            break;
        case TaglineSaveRefusal::kCut:
            MessageBox("Lines longer than 255 characters in this file!|"
                       "They were cut, so the file is not saved.",
                       10, 10, 70, 13, BoxAttr());
            break;
        case TaglineSaveRefusal::kGoesOn:
            MessageBox("This file goes on after an end-of-file mark!|"
                       "Only the lines before it were read, so it is not saved.",
                       10, 10, 70, 13, BoxAttr());
            break;
        case TaglineSaveRefusal::kUnreadable:
            MessageBox("Can not open " + NameExtOf(path) + "|so the file is not saved.", 10, 10,
                       70, 13, BoxAttr());
            break;
    }
    return true;
}

}  // namespace

void RemoveTildes(Text& line) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < line.size(); ++i)
        if (line[i] != '~') line[kept++] = line[i];
    line.Resize(kept);
}

bool IsDeletedTagline(const Text& tagline) {
    return UpperCase(Copy(tagline, 1, 9)) == UpperCase(Text(kDeletedMark));
}

void LoadTaglineFile(const Text& path, TaglineFileBase& base) {
    Text empty;
    for (std::int32_t i = 1; i <= TaglineCount; ++i) WriteTagline(i, empty);
    TaglineFileIncomplete = false;
    TaglineFileUnreadable = false;
    TaglineFileCut = false;
    TaglineFileGoesOn = false;
    TaglineFileLineEnds = LineEnds::kCrLf;
    std::int32_t limit = TaglineCapacity(Settings.MaxTagLines);
    base = TaglineFileBase();

    TextFile file;
    if (TextOpenRead(path.View(), file) != kDosOk) {
        MessageBox("Can not open " + NameExtOf(path), 20, 10, 60, 12, BoxAttr());
        // A file that is there but could not be read must not be replaced by the empty list.
        std::uint8_t attributes = 0;
        TaglineFileUnreadable = DosGetAttributes(path.View(), attributes) == kDosOk;
        CreateTaglineStore(Settings.MaxTagLines);
        TaglineCount = 0;
        return;
    }
    std::int32_t count = 0;
    std::vector<std::string> lines;
    Text line;
    while (!TextEof(file) && count < limit) {
        // A line longer than a tagline loads as its first 255 characters.
        int error = TextReadLine(file, line);
        if (error != kDosOk) {
            TextClose(file);
            RuntimeError(error);
        }
        if (file.line_cut) TaglineFileCut = true;
        ++count;
        RemoveTildes(line);
        WriteTagline(count, line);
        lines.push_back(line.Str());
    }
    TaglineCount = static_cast<std::int16_t>(count);
    // Only a file that goes on beyond the limit is incomplete; one of exactly the limit's
    // lines is whole, though the box below is shown for it too.
    TaglineFileIncomplete = !TextEof(file);
    TaglineFileGoesOn = file.more_after_mark;
    // A read that fails ends the data for TextEof as the end of the file would: it must not
    // pass for the end, or a save would write the file back without the lines not read.
    if (file.error != kDosOk) {
        int error = file.error;
        TextClose(file);
        RuntimeError(error);
    }
    TextClose(file);
    TaglineFileLineEnds = TextLineEnds(file);
    TaglinesModified = false;
    base = BaseOfLoadedLines(std::move(lines));

    if (TaglineCount + 1 > limit) {
        MessageBox("Too many taglines in this file!|Only " + IntToStr(limit) +
                       " lines read, so do not SAVE this file!",
                   10, 10, 70, 13, BoxAttr());
    }
}

bool SaveTaglineFile(const Text& path, TaglineFileBase& base) {
    // Without the store (the heap ran out) every entry reads as nothing: writing would
    // replace the collection with empty lines. Like a file that cannot be created, this is
    // not reported, and the file stays as it was.
    if (!TaglineStoreExists()) return false;
    if (RefuseSave(RefusalOfLoad(), path)) return false;
    TaglineSaveOutcome outcome = SaveTaglineChanges(path, base);
    if (RefuseSave(outcome.refusal, path) || !outcome.written) return false;
    TaglinesModified = false;
    if (outcome.changed_meanwhile)
        MessageBox("This file had changed meanwhile!|Where a tagline was changed twice, yours stands.",
                   10, 10, 70, 13, BoxAttr());
    return true;
}
