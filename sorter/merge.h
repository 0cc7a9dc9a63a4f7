// The merge of all runs into the output file, dropping lines equal to the one written just
// before: the merge loop exactly as written, run on the ranks of the runs' lines.
#pragma once

// Merges runs 1..RunCount into OutputName, then erases their files. The new output is made
// durable before it takes the name when keep_durable is set (an old output's lines live on
// only in it). Stops the program with exit code 1, the runs left in place, when there is no
// run at all, or the output cannot be created or written.
void MergeRuns(bool keep_durable);
