// The picker's files rewritten whole: the lines go to a new file beside the old one, which
// takes the old one's place only once every line is written, so a failure at any step
// leaves the old file as it was and no new file behind.
#pragma once

#include <functional>

#include "platform/files/text_file.h"
#include "platform/text/text.h"

// True when path now holds what write_lines wrote into the new file.
bool ReplaceTextFile(const Text& path, const std::function<void(TextFile&)>& write_lines);
