// The merge of a run's tagline changes over a file that another run saved meanwhile: the
// known file, this run's store and the other run's file are made from the input, out of few
// distinct lines so that duplicates abound. The merge must keep every change of this run
// where the changes put it, write no deleted tagline, come out as this run's store when the
// other run changed nothing, and leave nothing to carry over a second time.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>
#include <vector>

#include "picker/tagline_changes.h"
#include "picker/tagline_file.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

using Lines = std::vector<std::string>;

std::string Shown(const Lines& lines) {
    std::string shown;
    for (const std::string& line : lines) shown += "[" + Readable(line) + "]";
    return shown;
}

std::string SomeLine(FuzzedDataProvider& data) {
    switch (data.ConsumeIntegralInRange(0, 9)) {
        case 0: return "*Deleted*";
        case 1: return "";
        case 2: return data.ConsumeRandomLengthString(12);
        default: return std::string(1, static_cast<char>('a' + data.ConsumeIntegralInRange(0, 4)));
    }
}

// Another version of lines: some edited, deleted, inserted. In place, as the store changes,
// a deleted line takes the deleted mark and new lines come only at the end.
Lines Changed(FuzzedDataProvider& data, const Lines& lines, bool in_place) {
    Lines changed;
    for (const std::string& line : lines) {
        switch (data.ConsumeIntegralInRange(0, 7)) {
            case 0: changed.push_back(SomeLine(data)); break;
            case 1:
                if (in_place) changed.push_back("*Deleted*");
                break;
            case 2:
                if (!in_place) changed.push_back(SomeLine(data));
                changed.push_back(line);
                break;
            default: changed.push_back(line); break;
        }
    }
    int added = data.ConsumeIntegralInRange(0, 3);
    for (int i = 0; i < added; ++i) changed.push_back(SomeLine(data));
    return changed;
}

Lines WithoutDeleted(const Lines& lines) {
    Lines kept;
    for (const std::string& line : lines)
        if (!IsDeletedTagline(Text(line))) kept.push_back(line);
    return kept;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    FuzzedDataProvider data(bytes, size);
    Lines known;
    int count = data.ConsumeIntegralInRange(0, 24);
    for (int i = 0; i < count; ++i) known.push_back(SomeLine(data));
    TaglineFileBase base = BaseOfLoadedLines(PackedLines(known));
    // The store keeps its entries' places: they change where they stand, or come at the end.
    const Lines entries = Changed(data, known, true);
    const bool other_saved = data.ConsumeBool();
    const Lines disk = other_saved ? Changed(data, known, false) : known;

    const std::vector<TaglineChange> changes = TaglineChangesOf(base, entries);
    const TaglineMerge merge = MergeTaglineChanges(LinesOf(base.lines), changes, disk);
    const std::string shown = "known " + Shown(known) + "\nentries " + Shown(entries) + "\ndisk " + Shown(disk) +
                              "\nmerged " + Shown(merge.lines);

    FUZZ_CHECK(WithoutDeleted(merge.lines) == merge.lines, "a deleted tagline is written: " + shown);
    if (disk == known) {
        FUZZ_CHECK(merge.lines == WithoutDeleted(entries), "with nothing saved meanwhile: " + shown);
        FUZZ_CHECK(!merge.changed_meanwhile, "a box without another save: " + shown);
    }
    for (std::size_t c = 0; c < changes.size(); ++c) {
        const int line = merge.line_of_change[c];
        if (changes[c].kind == TaglineChangeKind::kDelete) {
            FUZZ_CHECK(line == -1, "a delete has a line: " + shown);
            continue;
        }
        FUZZ_CHECK(line >= 0 && static_cast<std::size_t>(line) < merge.lines.size() &&
                       merge.lines[static_cast<std::size_t>(line)] == changes[c].text,
                   "change " + std::to_string(c) + " [" + Readable(changes[c].text) + "] is lost: " + shown);
    }
    // The lines of the other run that this run neither deleted nor changed are all there.
    std::size_t taken = 0;
    for (const TaglineChange& change : changes) taken += change.kind != TaglineChangeKind::kInsert;
    FUZZ_CHECK(merge.lines.size() + taken >= WithoutDeleted(disk).size(),
               "lines of the other run are lost: " + shown);

    // Saved: nothing is left to carry over, and a save with nothing new writes the same.
    const TaglineFileBase after = BaseAfterSave(base, entries, changes, merge);
    FUZZ_CHECK(after.line_of_entry.size() == entries.size(), "the base's entries: " + shown);
    const Lines after_lines = LinesOf(after.lines);
    for (int line : after.line_of_entry)
        FUZZ_CHECK(line >= -1 && line < static_cast<int>(after_lines.size()), "an entry's line: " + shown);
    const std::vector<TaglineChange> again = TaglineChangesOf(after, entries);
    FUZZ_CHECK(again.empty(), "changes left after the save: " + shown);
    FUZZ_CHECK(MergeTaglineChanges(after_lines, again, after_lines).lines == after_lines,
               "a second save changes the file: " + shown);
    return 0;
}
