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

// A plain hook, or a record's hook with its record.
struct ChainedHook {
    ExitHook plain = nullptr;
    RecordExitHook of_record = nullptr;
    void* record = nullptr;
    ExitHookKind kind = ExitHookKind::kRelease;

    bool operator==(const ChainedHook& other) const {
        return plain == other.plain && of_record == other.of_record && record == other.record;
    }
    void Run() const {
        if (plain != nullptr) plain();
        else of_record(record);
    }
};

std::vector<ChainedHook>& Hooks() {
    static std::vector<ChainedHook> hooks;
    return hooks;
}

bool g_registered = false;
bool g_in_exit = false;  // exit() is running its handlers: it must not be called again

// Newest first; each hook leaves the chain before it runs, so a hook that ends the program
// itself is not run a second time and the hooks after it still run.
void RunExitHooks() {
    std::vector<ChainedHook>& hooks = Hooks();
    while (!hooks.empty()) {
        const ChainedHook hook = hooks.back();
        hooks.pop_back();
        hook.Run();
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

void Chain(const ChainedHook& hook) {
    std::vector<ChainedHook>& hooks = Hooks();
    if (std::find(hooks.begin(), hooks.end(), hook) != hooks.end()) return;
    if (!g_registered) {
        std::atexit(AtProgramEnd);
        g_registered = true;
    }
    hooks.push_back(hook);
}

}  // namespace

void AddExitHook(ExitHook hook) {
    if (hook == nullptr) return;
    Chain({hook, nullptr, nullptr, ExitHookKind::kRelease});
}

void AddExitHook(RecordExitHook hook, void* record, ExitHookKind kind) {
    if (hook == nullptr) return;
    Chain({nullptr, hook, record, kind});
}

void RemoveExitHook(RecordExitHook hook, void* record) {
    std::vector<ChainedHook>& hooks = Hooks();
    std::erase(hooks, ChainedHook{nullptr, hook, record, ExitHookKind::kRelease});
}

void ProgramExit(int code) {
    RunExitHooks();
    EndProcess(code);
}

void ProgramAbandon(int code) {
    std::erase_if(Hooks(), [](const ChainedHook& hook) { return hook.kind == ExitHookKind::kStoreWork; });
    ProgramExit(code);
}

// The hooks run first and the report comes last, so that it stays on the screen after a
// hook has given the terminal back.
void RuntimeError(int code) {
    RunExitHooks();
    if (!ConsoleAtLineStart()) ConsoleWrite("\n");
    ConsoleErrorLine("Runtime error " + std::to_string(code));
    EndProcess(code);
}
