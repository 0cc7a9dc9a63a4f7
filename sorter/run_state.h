// The run state of VELMOR: one instance for the whole program, shared by the run sequence,
// the chunk sorter and the merge.
#pragma once

#include <cstdint>

#include "platform/text.h"

// The work directory in the current directory: three bytes from 80h to FFh.
extern FixedText<3> WorkDir;
// Run files created so far, also the number of the newest run. Not cut to eight bits, so
// that no run name is ever used twice.
extern int RunCount;
// The last parameter, as typed.
extern Text OutputName;
// The input file being sorted, padded with blanks to 12 characters.
extern FixedText<12> DisplayName;
// Lines read from all inputs (blank ones included) and lines written to run files.
extern std::int64_t TotalInput;
extern std::int64_t TotalSorted;
// A line read from the current input and not yet stored; empty means none is held over.
extern Text PendingLine;

// Run number n written with at least three digits and leading zeros: 7 is "007".
FixedText<10> RunNumberText(int number);
// WorkDir, the directory separator and the run number: the run file's path.
Text RunPath(int number);
