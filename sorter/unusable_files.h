// Files named on the command line that are there but must not be used: an input that is no
// file (a FIFO would hang the run, a device give lines without end) and an input or output
// that is another user's link in a shared directory. Refused before anything is made.
#pragma once

#include "sorter/run_stop.h"

// Stops the run with "velmor: NAME: why" at the first of the inputs (names without wildcards)
// or the output that must not be used.
RunStop RefuseUnusableFiles(const SorterRun& run);
