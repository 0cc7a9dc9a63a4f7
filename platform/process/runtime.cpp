// The end of a program: the chain of end-of-program hooks and the run-time error report.
#include "platform/process/runtime.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "platform/terminal/console.h"

namespace {

std::vector<ExitHook>& Hooks() {
    static std::vector<ExitHook> hooks;
    return hooks;
}

bool g_registered = false;
bool g_in_exit = false;  // exit() is running its handlers: it must not be called again

// Newest first; each hook leaves the chain before it runs, so a hook that ends the program
// itself is not run a second time and the hooks after it still run.
void RunExitHooks() {
    std::vector<ExitHook>& hooks = Hooks();
    while (!hooks.empty()) {
        ExitHook hook = hooks.back();
        hooks.pop_back();
        hook();
    }
}

void AtProgramEnd() {
    g_in_exit = true;
    RunExitHooks();
    ConsoleFlush();
}

[[noreturn]] void EndProcess(int code) {
    ConsoleFlush();
    if (g_in_exit) {
        // Called from a hook while exit() runs: the handlers are done, only the end is left.
        std::fflush(nullptr);
        _exit(code & 0xFF);
    }
    std::exit(code & 0xFF);
}

std::terminate_handler& TerminateBefore() {
    static std::terminate_handler before = nullptr;
    return before;
}

// A stop that no hook sees (an exception nothing caught, such as memory that ran out) still
// lets what was printed before it reach standard output, where a file or a pipe keeps it in
// stdio's buffer until then. Another thread may hold the buffer: then it is left as it is
// rather than waited for.
[[noreturn]] void FlushThenTerminate() {
    if (ftrylockfile(stdout) == 0) {
        fflush_unlocked(stdout);
        funlockfile(stdout);
    }
    if (TerminateBefore() != nullptr) TerminateBefore()();
    std::abort();
}

[[maybe_unused]] const bool kTerminateFlushes = (TerminateBefore() = std::set_terminate(FlushThenTerminate), true);

}  // namespace

void AddExitHook(ExitHook hook) {
    if (hook == nullptr) return;
    std::vector<ExitHook>& hooks = Hooks();
    if (std::find(hooks.begin(), hooks.end(), hook) != hooks.end()) return;
    if (!g_registered) {
        std::atexit(AtProgramEnd);
        g_registered = true;
    }
    hooks.push_back(hook);
}

void ProgramExit(int code) {
    RunExitHooks();
    EndProcess(code);
}

// The hooks run first and the report comes last, so that it stays on the screen after a
// hook has given the terminal back.
void RuntimeError(int code) {
    RunExitHooks();
    if (!ConsoleAtLineStart()) ConsoleWrite("\n");
    ConsoleErrorLine("Runtime error " + std::to_string(code));
    EndProcess(code);
}
