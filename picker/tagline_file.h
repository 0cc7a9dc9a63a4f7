// Tagline files: one tagline per line, 1Ah ends the file. The loaded file is entries
// 1..count of the tagline store.
#pragma once

#include "picker/tagline_changes.h"
#include "picker/tagline_store.h"
#include "picker/tagline_text.h"
#include "platform/files/text_file.h"
#include "platform/text/text.h"
#include "settings/settings.h"

// What the load of a tagline file found, which its saves go by.
struct TaglineFileLoad {
    Text path;
    // The line ends of the file (CR LF for one that had none, a mix or none at all): saving
    // writes them.
    LineEnds line_ends = LineEnds::kCrLf;
    // The load stopped at the store's capacity before the end of the file: such a file is
    // never written, or the lines beyond the capacity would be lost.
    bool incomplete = false;
    // The load could not open a file that is there: it is never written either.
    bool unreadable = false;
    // The load cut a line longer than a tagline: the file is not written, or the rest of that
    // line would be lost.
    bool cut = false;
    // The load stopped at an end mark (1Ah) that other bytes follow: the file is not written,
    // or what follows the mark would be lost.
    bool goes_on = false;
    // The file as this run last loaded or saved it.
    TaglineFileBase base;
};

// Replaces the store's contents with the file's lines (at most the capacity of MaxTagLines),
// makes them the base that later saves carry this run's changes over from, and clears the
// store's modified mark. Failures are shown in message boxes in RevHigh; it always returns.
TaglineFileLoad LoadTaglineFile(TaglineStore& store, const Text& path,
                                const SettingsRecord& settings, const CursorRecord& cursor);

// Writes entries 1..count back, deleted taglines left out, and clears the store's modified
// mark. What changed since the base goes over the file as it stands then, under its lock, so
// that the changes another run saved meanwhile stay; where that run changed a tagline that
// this one changed too, this run's text stands and a message box says the file had changed.
// The base becomes what was written. The new contents replace the file only once they are
// written whole; when that fails nothing is reported, the file stays as it was and false
// comes back; so too without the store. An incompletely loaded, cut or unreadable file is not
// written, nor one that is so now; a message box says so, as for a file that goes on behind
// an end mark.
bool SaveTaglineFile(TaglineStore& store, TaglineFileLoad& file, const SettingsRecord& settings);
