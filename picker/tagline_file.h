// Tagline files: one tagline per line, 1Ah ends the file. The loaded file is entries
// 1..TaglineCount of the tagline store.
#pragma once

#include "platform/text.h"
#include "platform/text_file.h"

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

// True for a tagline whose first nine characters are the deleted mark, in any letter case.
bool IsDeletedTagline(const Text& tagline);

// Replaces the store's contents with the file's lines and clears TaglinesModified. Failures
// are shown in message boxes; it always returns.
void LoadTaglineFile(const Text& path);

// Writes entries 1..TaglineCount back, deleted taglines left out, and clears
// TaglinesModified. The new contents replace the file only once they are written whole;
// when that fails nothing is reported, the file stays as it was and false comes back; so too
// without the store. An incompletely loaded, cut or unreadable file is not written; a message
// box says so, as for a file that goes on behind an end mark.
bool SaveTaglineFile(const Text& path);
