// Tagline files: one tagline per line, 1Ah ends the file. The loaded file is entries
// 1..TaglineCount of the tagline store.
#pragma once

#include "picker/tagline_changes.h"
#include "platform/files/text_file.h"
#include "platform/text/text.h"

constexpr const char* kDeletedMark = "*Deleted*";

// Set when the last load stopped at the store's capacity before the end of the file: such a
// file is never written, or the lines beyond the capacity would be lost.
extern bool TaglineFileIncomplete;
// Set when the last load could not open a file that is there: it is never written either.
extern bool TaglineFileUnreadable;
// Set when the last load cut a line longer than a tagline: the file is not written, or the
// rest of that line would be lost.
extern bool TaglineFileCut;
// Set when the last load stopped at an end mark (1Ah) that other bytes follow: the file is
// not written, or what follows the mark would be lost.
extern bool TaglineFileGoesOn;
// The line ends of the last file loaded (CR LF for one that had none, a mix or none at all):
// saving writes them.
extern LineEnds TaglineFileLineEnds;

// "~" switches the highlight when a tagline is drawn, so no tagline may hold one: the loader
// takes every one out.
void RemoveTildes(Text& line);

// True for a tagline whose first nine characters are the deleted mark, in any letter case.
bool IsDeletedTagline(const Text& tagline);

// Replaces the store's contents with the file's lines, makes them the base that later saves
// carry this run's changes over from, and clears TaglinesModified. Failures are shown in
// message boxes; it always returns.
void LoadTaglineFile(const Text& path, TaglineFileBase& base);

// Writes entries 1..TaglineCount back, deleted taglines left out, and clears
// TaglinesModified. What changed since base goes over the file as it stands then, under its
// lock, so that the changes another run saved meanwhile stay; where that run changed a
// tagline that this one changed too, this run's text stands and a message box says the file
// had changed. base becomes what was written. The new contents replace the file only once
// they are written whole; when that fails nothing is reported, the file stays as it was and
// false comes back; so too without the store. An incompletely loaded, cut or unreadable file
// is not written, nor one that is so now; a message box says so, as for a file that goes on
// behind an end mark.
bool SaveTaglineFile(const Text& path, TaglineFileBase& base);
