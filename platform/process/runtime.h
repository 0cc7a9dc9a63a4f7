// The run-time library's end of a program: the chain of end-of-program hooks and the
// run-time error report.
#pragma once

using ExitHook = void (*)();
// A hook for one record of the run, which it is given back.
using RecordExitHook = void (*)(void* record);

// Hooks run at every end of the program (return from main, ProgramExit, RuntimeError, the
// end of key input), the newest first, each once. A crash signal runs none.
void AddExitHook(ExitHook hook);

// What a record's hook does at the end: let go of what the run holds, or store its work.
enum class ExitHookKind { kRelease, kStoreWork };

// A hook for the record, which must stay where it is until the hook has run or is removed.
void AddExitHook(RecordExitHook hook, void* record, ExitHookKind kind);
void RemoveExitHook(RecordExitHook hook, void* record);

// Ends the program with the code after running the hooks.
[[noreturn]] void ProgramExit(int code);

// Ends the program with the code, running the hooks that let go but none that stores the
// run's work: a run that gives up changes nothing more.
[[noreturn]] void ProgramAbandon(int code);

// "Runtime error N" on its own line on standard error, then ProgramExit(N).
[[noreturn]] void RuntimeError(int code);

// For the file accesses that a program does not check itself: a non-zero DOS result ends
// the program with the run-time error report.
inline void CheckIo(int result) {
    if (result != 0) RuntimeError(result);
}
