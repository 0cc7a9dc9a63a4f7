// Files named on the command line that are there but must not be used: an input that is no
// file (a FIFO would hang the run, a device give lines without end) and an input or output
// that is another user's link in a shared directory. Refused before anything is made.
#pragma once

// Ends the run with "velmor: NAME: why" on standard error and exit code 1 at the first of the
// input_count inputs (names without wildcards) or the output (OutputName) that must not be
// used.
void RefuseUnusableFiles(int input_count);
