// Converting one line: while a keyword of the table occurs in it, every occurrence of the
// first such keyword is replaced by its upper-cased replacement, and the search starts again
// from entry 1.
#pragma once

#include "converter/keyword_search.h"
#include "platform/text/text.h"

// Replacements may bring back their own keyword or each other's, so that the line never
// runs out of keywords. Such a conversion is stopped as soon as the line comes back to a
// state it was in before, and the line is taken as it then stands; a conversion that ends
// is never cut by this. Some tables make conversions that do end take millions of
// replacements, so the last resort, kMostReplacements single replacements on one line
// (several seconds of work), is far beyond them.
constexpr long kMostReplacements = 100000000;

enum class LineOutcome { kConverted, kStopped };

// By the prepared search table. The result is cut to 255 characters like every text.
Text ConvertLine(const KeywordSearchTable& table, const Text& line, LineOutcome& outcome);
