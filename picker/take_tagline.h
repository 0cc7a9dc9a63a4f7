// G: a tagline taken from the message being edited. The lines that look like taglines of the
// quoted original are offered in a list; the chosen one is added at the end of the file,
// unless the file holds it already, in which case the bar goes to it.
#pragma once

#include <vector>

#include "picker/picker_state.h"
#include "platform/text/text.h"

// The tagline a message line holds: a line that begins with marker and a blank, or after a
// quote prefix (up to 5 characters, then "> ") with "... " or with marker and a blank; the
// text after that, trimmed. An unquoted "... " line is the writer's own and holds none. False
// for any other line, and for one with nothing after its start.
bool TaglineOfMessageLine(const Text& line, const Text& marker, Text& tagline);

// The taglines of the message, in its order, each once. A message that cannot be read has
// none.
std::vector<Text> TaglinesInMessage(const Text& path, const Text& marker);

// The command on the picker's message file: the list of the message's taglines, or a beep
// when it has none. kRedraw when the bar went to a tagline or one was added, kNewList when
// the filter hid the tagline the bar went to.
PickerStep TakeFromMessage(PickerState& picker);
