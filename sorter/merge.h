// The merge of all run files into the output file, dropping lines equal to the one written
// just before.
#pragma once

// Merges runs 1..RunCount (run 1 alone when RunCount is 0) into OutputName, then closes and
// erases them. Stops the program with exit code 1, the runs left in place, when a run cannot
// be opened or its first line read, or the output cannot be created or written.
void MergeRuns();
