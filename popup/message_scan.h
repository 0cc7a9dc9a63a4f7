// The message scan (quoted share, closing origin line) and the random-lines file.
#pragma once

#include "platform/text/text.h"
#include "popup/run_record.h"

// True when the message's last line is an origin line ("* OR" once blanks are trimmed).
// Fills scan with the message's counts.
bool ScanMessage(const Text& path, MessageScanRecord& scan);

// Fills lines with the usable lines of the file; a missing file leaves none.
void LoadRandomLines(const Text& path, RandomLinesRecord& lines);
