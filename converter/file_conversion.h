// Converting tagline files: each match of the pattern into a file of the same name with the
// extension NEW, in the current directory.
#pragma once

#include "converter/converter_run.h"
#include "platform/text/text.h"

// Converts every plain file that matches the pattern, in the order of the directory search,
// each into its name with the extension NEW. The matches are all collected before the first
// conversion, so NEW files written by this run are never taken as inputs of the same run.
//
// A match is skipped, with a line that says why, and stays as it is when its NEW file would
// be itself (its extension is NEW already), when its NEW name does not fit 255 characters,
// when an earlier match of the run was converted to the same NEW file (names compared
// without regard to case): that NEW file is kept as the earlier match made it; or when its
// NEW file exists and is a match or the keyword file under another name or link.
//
// A NEW file is written beside its place and takes its name whole in one step: until then
// the previous NEW file stays as it was, however the program ends.
void ConvertMatches(ConverterRun& run, const Text& pattern, const Text& keyword_file);
