// The run state of VELMOR: one instance for the whole program, shared by the run sequence,
// the chunk sorter and the merge.
#pragma once

#include <cstdint>

#include "platform/files/text_file.h"
#include "platform/files/work_directory.h"
#include "platform/text/text.h"

// The work directory beside the output file, as the console names it: the output's directory
// as typed and the directory's own name.
extern Text WorkDir;
// The directory itself, held while the run lives.
extern WorkDirectory WorkDirHeld;
// Run files created so far, also the number of the newest run. Not cut to eight bits, so
// that no run name is ever used twice.
extern int RunCount;
// The last parameter, as typed.
extern Text OutputName;
// The input file being sorted, padded with blanks to at least 12 characters.
extern Text DisplayName;
// How the lines of the run files and the output end: as in the existing output file, else as
// in the first input; known once one of them was read.
extern LineEnds OutputLineEnd;
extern bool OutputLineEndKnown;
// Lines read from all inputs (blank ones included) and lines written to run files.
extern std::int64_t TotalInput;
extern std::int64_t TotalSorted;

// Run number n written with at least three digits and leading zeros: 7 is "007".
FixedText<10> RunNumberText(int number);
// WorkDir, the directory separator and the run number: the run file's path.
Text RunPath(int number);

// Makes the work directory beside the output file, on its file system: a single run then
// takes the output's name in one rename. 0, or the DOS error of the making.
int MakeWorkDir();
// Where the runs stay when the work directory could not be removed (it holds files): one line.
// Nothing when it was removed.
void RemoveWorkDir();
// An error stop: the runs stay where they are, the line says where, and the exit code is 1.
// An empty work directory is removed.
[[noreturn]] void StopKeepingRuns();
// An error stop that keeps nothing: the work directory goes with every run in it (the inputs
// and the output file stay as they are), the line is "velmor: what: why" on standard error,
// and the exit code is 1.
[[noreturn]] void StopRemovingRuns(std::string_view what, std::string_view why);
