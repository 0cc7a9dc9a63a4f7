// The signals that end a program (SIGINT, SIGTERM, SIGHUP, SIGQUIT) and what the program
// does before it goes: one handler runs the steps that the run has set, in the order below,
// puts back the action each signal had before and raises it again, so that the program
// ends as it would have (or goes on, where the action before was a handler that returns).
//
// Calling sequence: whatever leaves something to undo sets its step the first time (setting
// it again changes nothing); the first step set installs the handler, once. A signal that
// was ignored then (nohup, a background job) stays ignored. While the steps run, every
// ending signal waits, and the steps run once in a run even when a second signal comes.
// Threads other than the program's own block the ending signals, so that the handler runs
// on the thread that makes the run's changes.
#pragma once

// A step of the end: only calls that are safe inside a signal handler.
using EndSignalStep = void (*)();

// The steps in the order they run: what the run leaves on the disk first, quick unlinks
// before the removal that may wait for a helper thread's file; the terminal last, as a
// write to a terminal that takes no output (flow control, a stalled emulator) may wait
// for ever.
enum class EndStep {
    kFilesBeside,    // the files made beside another and not yet committed
    kWorkDirectory,  // velmor's work directory, and the paths removed with it
    kTerminal,       // the terminal's changes put back
    kCount
};

void SetEndSignalStep(EndStep which, EndSignalStep step);

// The ending signals go to the other threads only: a helper thread calls this as it starts.
void KeepEndSignalsFromThisThread();
