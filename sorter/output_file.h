// The existing output file: checked before anything moves, then read from its place as
// run 001. It keeps its name until the whole new output takes it in one step.
#pragma once

#include "platform/text/text.h"
#include "sorter/run_state.h"
#include "sorter/run_stop.h"

enum class OutputFileState {
    kNone,         // no output file existed
    kTakenIn,      // run 001 is a second name (or a copy) of it; the file stays where it is
    kLeftOutside,  // could be neither linked nor copied; it takes no part
};

// Takes the lock of OutputName against a second run on it, held until the run ends.
RunStop LockOutputFile(SorterRun& run);
// Stops the run before anything is made or moved when the existing output file goes on after
// an end-of-file mark (the merge reads it only up to there, and the new output would lose the
// rest) or holds a line longer than 255 characters (which the merge would cut). Otherwise its
// line ends become the output's. Held whole unless the plan reads in pieces.
RunStop CheckOutputFile(SorterRun& run);
// Gives an existing output file the path of run 001 as a second name (a copy where no link
// can be made; RunCount 1) and says so; the file itself stays in place. Its lines are kept as
// run 001 in memory unless the plan reads in pieces.
OutputFileState TakeInOutputFile(SorterRun& run);
// Whether an input match is the output file itself, through whatever name or link.
bool IsOutputFile(const SorterRun& run, const Text& name);
