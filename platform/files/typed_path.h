// A directory that the user typed, as the host takes it: from the current directory when it
// is relative, from the home directory after a leading "~/". Stored settings then name the
// same directory wherever a program is started from.
#pragma once

#include "platform/text/text.h"

// absolute := typed made absolute: "~" and a leading "~/" (or "~\") stand for $HOME; a
// path that begins with neither "/", "\" nor a drive ("C:") is taken from the current
// directory, its "." and ".." resolved. An absolute path comes back as it is. False, with
// absolute untouched, when the current directory is gone or the result would be longer
// than a text holds.
bool AbsoluteTypedPath(const Text& typed, Text& absolute);
