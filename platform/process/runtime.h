// The run-time library's end of a program: the chain of end-of-program hooks and the
// run-time error report.
#pragma once

using ExitHook = void (*)();

// Hooks run at every end of the program (return from main, ProgramExit, RuntimeError, the
// end of key input), the newest first, each once. A crash signal runs none.
void AddExitHook(ExitHook hook);

// Ends the program with the code after running the hooks.
[[noreturn]] void ProgramExit(int code);

// "Runtime error N" on its own line on standard error, then ProgramExit(N).
[[noreturn]] void RuntimeError(int code);

// For the file accesses that a program does not check itself: a non-zero DOS result ends
// the program with the run-time error report.
inline void CheckIo(int result) {
    if (result != 0) RuntimeError(result);
}
