// The changes to the message: the body rewrite through the work file, the replacement of the
// message by it, and the tagline append with the tearline.
#pragma once

#include <cstdint>

#include "platform/text.h"

// The look-alike PC characters of the "/H" marker, character by character.
Text HighCharacters(const Text& text);

// The "/R" and "/H" markers of one text: both removed, "/H" applied. Returns whether the
// output is to be encrypted ("/R").
bool ApplyMarkers(Text& text);

// Copies the message, macros expanded and markers applied, to directory + "QUILO.MSG".
bool RewriteMessage(const Text& directory);

// Puts the work file in place of the message, the message moved to its .QLK backup.
// 0, or the DOS error code of the step that failed.
std::uint16_t ReplaceMessage();

// Appends Tagline, behind the marker and split into lines, and the tearline to the message.
void AppendTagline();
