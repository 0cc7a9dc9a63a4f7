// The message scan (quoted share, closing origin line) and the random-lines file.
#pragma once

#include "platform/text/text.h"

// True when the message's last line is an origin line ("* OR" once blanks are trimmed).
// Sets QuotedLineCount, TextLineCount and QuotePercent.
bool ScanMessage(const Text& path);

// Fills RandomLines and RandomLineCount with the usable lines of the file.
void LoadRandomLines(const Text& path);
