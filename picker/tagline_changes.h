// What a run changed in its tagline file, so that a save can carry it over to the file as
// it stands then: another run that saved the same file meanwhile keeps its changes.
//
// The store's entries keep their places while the file is shown (edits, the deleted mark,
// the marker toggles change an entry where it stands; Ins and G add entries at the end), so
// the changes are what differs between the entries now and the entries as they were at the
// load or the last save: an edit of a line whose text was X, a delete of X, an insert after
// X. The save lines up the file's lines as this run knew them with the file's lines now,
// applies the changes where their lines went, and writes that.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "picker/tagline_lines.h"

// The file as this run last knew it: at its load, or as its last save wrote it. It moves but
// is not copied, as its lines are one block.
struct TaglineFileBase {
    TaglineLines lines;  // the file's lines then
    // After a save: the store's entries 1..n then, and each one's line in lines (-1 for
    // none). After a load both stay empty, as the entries are the lines themselves.
    bool saved = false;
    std::vector<std::string> entries;
    std::vector<int> line_of_entry;
};

enum class TaglineChangeKind { kEdit, kDelete, kInsert };

struct TaglineChange {
    TaglineChangeKind kind = TaglineChangeKind::kEdit;
    // The known line an edit or a delete changes, or that an insert follows (-1: the start).
    int line = -1;
    std::string text;  // the new text of an edit or an insert
    int entry = 0;     // the store's entry it comes from, 0-based; -1 for one no longer there
};

// The base of a file just loaded: its lines are the entries.
TaglineFileBase BaseOfLoadedLines(TaglineLines lines);

// The changes that make entries (the store's, 1..TaglineCount, 0-based here) out of base,
// in the entries' order. A deleted tagline is left out, as a save leaves it out.
std::vector<TaglineChange> TaglineChangesOf(const TaglineFileBase& base,
                                            const std::vector<std::string>& entries);

struct TaglineMerge {
    std::vector<std::string> lines;  // the file to write, deleted taglines left out
    // Another run had changed or deleted a line that this run changed too: this run's text
    // stood.
    bool changed_meanwhile = false;
    std::vector<int> line_of_change;  // each change's line in lines; -1 for a delete
    std::vector<int> line_of_known;   // each known line's line in lines; -1 where it went
};

// The changes applied to the file's lines now (disk), where the lines they were made on
// (known) went.
TaglineMerge MergeTaglineChanges(const std::vector<std::string>& known,
                                 const std::vector<TaglineChange>& changes,
                                 const std::vector<std::string>& disk);

// The base after a save of entries that wrote merge.
TaglineFileBase BaseAfterSave(const TaglineFileBase& base, const std::vector<std::string>& entries,
                              const std::vector<TaglineChange>& changes, const TaglineMerge& merge);
