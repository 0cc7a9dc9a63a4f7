// The existing output file: its lines join the result as run 001.
#pragma once

enum class OutputFileState {
    kNone,          // no output file existed
    kMovedIn,       // moved into the work directory as run 001
    kCopiedIn,      // could not be moved (another file system); run 001 is a copy of it
    kLeftOutside,   // could be neither moved nor read; it takes no part
};

// Moves an existing output file into the work directory as run 001 (RunCount 1) and says so.
// A file that cannot be moved there is copied instead and stays where it is until the merge
// replaces it, so that its lines are never lost.
OutputFileState TakeInOutputFile();
