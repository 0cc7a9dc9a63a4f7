// Files that are there but must not be used: a link another user planted in a shared
// directory, which the link rule does not follow, and entries that are no file at all (a
// FIFO would hang the run that opens it, a device give bytes without end).
#pragma once

#include <string_view>

#include "platform/text/text.h"

// Why path must not be used, in words for the line or box that refuses it ("a FIFO, not a
// file"); empty for a regular file, a link that may be followed to one, and a missing file.
Text RefusalOf(std::string_view path);
