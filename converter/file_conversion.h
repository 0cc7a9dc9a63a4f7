// Converting tagline files: each match of the pattern into a file of the same name with the
// extension NEW, in the current directory.
#pragma once

#include "platform/text.h"

// Converts one file, opened by name in the current directory, into name with the extension
// NEW. An input whose extension is NEW already would be its own output: it is skipped with
// a line that says so, and stays as it is.
void ConvertFile(const Text& name);

// Converts every plain file that matches the pattern, in the order of the directory search.
// The matches are all collected before the first conversion, so NEW files written by this
// run are never taken as inputs of the same run.
void ConvertMatches(const Text& pattern);
