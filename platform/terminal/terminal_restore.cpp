// The signal handlers behind the terminal changes. An ending signal puts every change back
// as the last step of the end (end_signals.h); Ctrl-Z puts them back and stops; SIGCONT
// makes them again.
#include "platform/terminal/terminal_restore.h"

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <iterator>

#include <unistd.h>

#include "platform/process/end_signals.h"

namespace {

struct HeldChange {
    volatile std::sig_atomic_t held = 0;
    TerminalStep undo = nullptr;
    TerminalStep redo = nullptr;
};
HeldChange changes[static_cast<std::size_t>(TerminalChange::kCount)];

bool installed = false;
volatile std::sig_atomic_t foreground_continues = 0;

// The newest change first, as they were made.
void UndoAll() {
    for (std::size_t i = std::size(changes); i-- > 0;)
        if (changes[i].held) changes[i].undo();
}

void RedoAll() {
    for (HeldChange& change : changes)
        if (change.held) change.redo();
}

void OnStop(int) {
    UndoAll();
    // Stop as the default action does; the handler goes on here once the program continues.
    struct sigaction stop {};
    sigemptyset(&stop.sa_mask);
    stop.sa_handler = SIG_DFL;
    struct sigaction own {};
    sigaction(SIGTSTP, &stop, &own);
    sigset_t tstp;
    sigemptyset(&tstp);
    sigaddset(&tstp, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &tstp, nullptr);
    std::raise(SIGTSTP);
    sigaction(SIGTSTP, &own, nullptr);
}

// Whether the program's process group has the terminal (the first of standard input, output
// and error that is one); true without a terminal.
bool InForeground() {
    for (int descriptor : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        pid_t owner = tcgetpgrp(descriptor);
        if (owner != -1) return owner == getpgrp();
    }
    return true;
}

// Continued in the background, the program leaves the terminal to the shell: fg continues it
// once more, and then the changes are made again.
void OnContinue(int) {
    const int saved_errno = errno;
    if (InForeground()) {
        RedoAll();
        foreground_continues = foreground_continues + 1;
    }
    errno = saved_errno;
}

void Install(int signal_number, void (*handler)(int)) {
    struct sigaction old {};
    sigaction(signal_number, nullptr, &old);
    // A signal ignored when the program started (nohup, a background job) stays ignored.
    if (old.sa_handler == SIG_IGN) return;
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    action.sa_handler = handler;
    action.sa_flags = SA_RESTART;
    sigaction(signal_number, &action, nullptr);
}

void InstallHandlers() {
    if (installed) return;
    installed = true;
    SetEndSignalStep(EndStep::kTerminal, UndoAll);
    Install(SIGTSTP, OnStop);
    Install(SIGCONT, OnContinue);
}

}  // namespace

void HoldTerminalChange(TerminalChange change, TerminalStep undo, TerminalStep redo) {
    InstallHandlers();
    HeldChange& held = changes[static_cast<std::size_t>(change)];
    held.undo = undo;
    held.redo = redo;
    held.held = 1;
}

void ReleaseTerminalChange(TerminalChange change) {
    changes[static_cast<std::size_t>(change)].held = 0;
}

int ForegroundContinues() { return foreground_continues; }

void WatchForegroundContinues() { InstallHandlers(); }
