// The save of a tagline file over the file as it stands at that moment: under the file's
// lock, the file is read again and this run's changes since the base go over what is there.
#pragma once

#include "picker/tagline_changes.h"
#include "picker/tagline_store.h"
#include "platform/files/text_file.h"
#include "platform/text/text.h"

// Why a file is not written: the file as loaded, or as read again at the save, holds more
// than the store took (too many lines, lines cut, bytes behind an end mark), or could not
// be read.
enum class TaglineSaveRefusal { kNone, kIncomplete, kCut, kGoesOn, kUnreadable };

struct TaglineSaveOutcome {
    bool written = false;
    bool changed_meanwhile = false;  // another run had changed a tagline this run changed
    TaglineSaveRefusal refusal = TaglineSaveRefusal::kNone;
};

// Entries 1..count of the store, merged over the file as it stands; base becomes what was
// written. A file that is gone is written anew from this run's lines, in the line ends the
// run knew it by. Nothing is shown: the outcome tells.
TaglineSaveOutcome SaveTaglineChanges(TaglineStore& store, const Text& path, LineEnds known_ends,
                                      TaglineFileBase& base);
