// The changes to the message: the body rewrite into a work file, the tagline and tearline
// after it there, and the replacement of the message by the work file; or, without the
// rewrite, the tagline and tearline appended to the message itself.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/files/replace_file.h"
#include "platform/files/text_file.h"
#include "platform/text/text.h"
#include "popup/run_record.h"
#include "settings/settings.h"

// The look-alike PC characters of the "/H" marker, character by character.
Text HighCharacters(const Text& text);

// The "/R" and "/H" markers of one text: both removed, "/H" applied. Returns whether the
// output is to be encrypted ("/R").
bool ApplyMarkers(Text& text);

// The tagline's lines as the message gets them: the markers applied, split at "/N" or wrapped
// at TagWrap, each behind the marker and a blank, encrypted after "/R".
std::vector<Text> TaglineLines(Text tagline, const SettingsRecord& settings);

// The rewritten message on its way to the message's place: a work file of this run's own
// beside the message (through a symbolic link, beside the file it names), so that another
// run never writes into it and its rename never crosses file systems.
struct MessageWork {
    FileBeside beside;  // the work file; empty when there is none
    TextFile file;      // open for writing from the rewrite until the tagline is in
    int write_error = 0;  // the DOS error of a write into it that failed (a full disk)
};

// The macros of the message's lines, the tagline's and the tearline's take their values from
// the run and the settings; the settings give the marker, the wrap and the tearline.

// Copies the message, macros expanded and markers applied, to a new work file. True when the
// whole message was copied; the work file then stays open for the tagline. On false no work
// file remains, and write_error tells a write that failed.
bool RewriteMessage(const Text& message, MessageWork& work, const PopupRunRecord& run,
                    const SettingsRecord& settings);

// Writes the tagline (markers applied, split into lines behind the marker) and the tearline
// into the work file and closes it, so that the replacement puts the whole result in place in
// one step. 0, or the DOS error of the first failed write; no work file remains then.
int AppendTaglineToWork(MessageWork& work, const Text& tagline, const PopupRunRecord& run,
                        const SettingsRecord& settings);

// Puts the work file in place of the message, the message kept as its .QLK backup. 0, or the
// DOS error code of the step that failed; then no work file remains, and the message is as it
// was.
std::uint16_t ReplaceMessage(const Text& message, MessageWork& work);

// "■ Warning: message not rewritten: PATH: REASON" on the console: a rewrite that failed to
// write (a full disk) is not dropped without a word, though the tagline goes to the message
// as it was.
void WarnMessageNotRewritten(const Text& message, int write_error);

// Appends the tagline, behind the marker and split into lines, and the tearline to the
// message itself. 0, or the DOS error of the step that failed: a failed write cuts the
// message back to where the append began, and the caller ends the run with the run-time
// error report.
int AppendTagline(const Text& message, const Text& tagline, const PopupRunRecord& run,
                  const SettingsRecord& settings);
