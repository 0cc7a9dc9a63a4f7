#include "picker/tagline_file.h"

#include <algorithm>

#include "picker/tagline_save.h"
#include "platform/files/files.h"
#include "platform/files/text_file.h"
#include "platform/files/untyped_file.h"
#include "platform/process/runtime.h"
#include "screen/boxes.h"
#include "util/paths.h"
#include "util/strings.h"

namespace {

std::uint8_t BoxAttr(const SettingsRecord& settings) {
    return static_cast<std::uint8_t>(settings.RevHigh);
}

// The reason the file as loaded may not be written, if any.
TaglineSaveRefusal RefusalOfLoad(const TaglineFileLoad& file) {
    if (file.incomplete) return TaglineSaveRefusal::kIncomplete;
    if (file.cut) return TaglineSaveRefusal::kCut;
    if (file.goes_on) return TaglineSaveRefusal::kGoesOn;
    if (file.unreadable) return TaglineSaveRefusal::kUnreadable;
    return TaglineSaveRefusal::kNone;
}

// Says why the file is not saved; false when it may be.
bool RefuseSave(TaglineSaveRefusal refusal, const Text& path, const SettingsRecord& settings) {
    switch (refusal) {
        case TaglineSaveRefusal::kNone: return false;
        case TaglineSaveRefusal::kIncomplete:
            MessageBox("Too many taglines in this file!|Only " +
                           IntToStr(TaglineCapacity(settings.MaxTagLines)) +
                           " lines read, so the file is not saved.",
                       10, 10, 70, 13, BoxAttr(settings));
            break;
        case TaglineSaveRefusal::kCut:
            MessageBox("Lines longer than 255 characters in this file!|"
                       "They were cut, so the file is not saved.",
                       10, 10, 70, 13, BoxAttr(settings));
            break;
        case TaglineSaveRefusal::kGoesOn:
            MessageBox("This file goes on after an end-of-file mark!|"
                       "Only the lines before it were read, so it is not saved.",
                       10, 10, 70, 13, BoxAttr(settings));
            break;
        case TaglineSaveRefusal::kUnreadable:
            MessageBox("Can not open " + NameExtOf(path) + "|so the file is not saved.", 10, 10,
                       70, 13, BoxAttr(settings));
            break;
    }
    return true;
}

// A file that is there but could not be opened must not be replaced by the empty list.
void LoadUnopenedFile(TaglineStore& store, TaglineFileLoad& file, const SettingsRecord& settings,
                      const CursorRecord& cursor) {
    MessageBox("Can not open " + NameExtOf(file.path), 20, 10, 60, 12, BoxAttr(settings));
    std::uint8_t attributes = 0;
    file.unreadable = DosGetAttributes(file.path.View(), attributes) == kDosOk;
    CreateTaglineStore(store, settings.MaxTagLines, BoxAttr(settings), cursor);
    store.count = 0;
}

// The lines into the store and into lines, up to limit; a read that fails is a run-time error.
void ReadLinesIntoStore(TaglineStore& store, TextFile& text, std::int32_t limit, TaglineFileLoad& file,
                        TaglineLines& lines) {
    // A tagline is at most a text long: the file's size or the limit's texts, whichever is less,
    // bounds what is kept.
    std::int64_t size = 0;
    if (DosSize(text.file, size) != kDosOk) size = 0;
    const auto most = static_cast<std::uint64_t>(limit > 0 ? limit : 0);
    ReserveLines(lines, std::min(static_cast<std::uint64_t>(size), most * Text::kMax),
                 static_cast<std::size_t>(std::min(static_cast<std::uint64_t>(size) + 1, most)));
    Text line;
    std::int32_t count = 0;
    while (!TextEof(text) && count < limit) {
        // A line longer than a tagline loads as its first 255 characters.
        int error = TextReadLine(text, line);
        if (error != kDosOk) {
            TextClose(text);
            RuntimeError(error);
        }
        if (text.line_cut) file.cut = true;
        RemoveTildes(line);
        AppendLine(lines, line.View());
        WriteTagline(store, ++count, line);
    }
}

}  // namespace

TaglineFileLoad LoadTaglineFile(TaglineStore& store, const Text& path,
                                const SettingsRecord& settings, const CursorRecord& cursor) {
    Text empty;
    for (std::int32_t i = 1; i <= store.count; ++i) WriteTagline(store, i, empty);
    TaglineFileLoad file;
    file.path = path;
    std::int32_t limit = TaglineCapacity(settings.MaxTagLines);

    TextFile text;
    if (TextOpenRead(path.View(), text) != kDosOk) {
        LoadUnopenedFile(store, file, settings, cursor);
        return file;
    }
    TaglineLines lines;
    ReadLinesIntoStore(store, text, limit, file, lines);
    store.count = static_cast<std::int16_t>(LineCount(lines));
    // Only a file that goes on beyond the limit is incomplete; one of exactly the limit's
    // lines is whole, though the box below is shown for it too.
    file.incomplete = !TextEof(text);
    file.goes_on = text.more_after_mark;
    // A read that fails ends the data for TextEof as the end of the file would: it must not
    // pass for the end, or a save would write the file back without the lines not read.
    if (text.error != kDosOk) {
        int error = text.error;
        TextClose(text);
        RuntimeError(error);
    }
    TextClose(text);
    file.line_ends = TextLineEnds(text);
    store.modified = false;
    file.base = BaseOfLoadedLines(std::move(lines));

    if (store.count + 1 > limit) {
        MessageBox("Too many taglines in this file!|Only " + IntToStr(limit) +
                       " lines read, so do not SAVE this file!",
                   10, 10, 70, 13, BoxAttr(settings));
    }
    return file;
}

bool SaveTaglineFile(TaglineStore& store, TaglineFileLoad& file, const SettingsRecord& settings) {
    // Without the store (the heap ran out) every entry reads as nothing: writing would
    // replace the collection with empty lines. Like a file that cannot be created, this is
    // not reported, and the file stays as it was.
    if (!store.exists) return false;
    if (RefuseSave(RefusalOfLoad(file), file.path, settings)) return false;
    TaglineSaveOutcome outcome = SaveTaglineChanges(store, file.path, file.line_ends, file.base);
    if (RefuseSave(outcome.refusal, file.path, settings) || !outcome.written) return false;
    store.modified = false;
    if (outcome.changed_meanwhile)
        MessageBox("This file had changed meanwhile!|Where a tagline was changed twice, yours stands.",
                   10, 10, 70, 13, BoxAttr(settings));
    return true;
}
