// What a program changes on its terminal (the full screen, keys without echo, a hidden
// cursor) is put back when a signal ends or stops the program, and made again when the
// program continues after a stop (Ctrl-Z and fg, or any SIGCONT).
#pragma once

using TerminalStep = void (*)();

enum class TerminalChange { kScreen, kKeyModes, kHiddenCursor, kCount };

// From now on the change is in force: undo puts the terminal back as the program found it,
// redo makes the change again. Both run inside signal handlers: they keep to calls that
// are safe there, or only note what the program's own loop must do.
void HoldTerminalChange(TerminalChange change, TerminalStep undo, TerminalStep redo);
// The program has put the terminal back itself.
void ReleaseTerminalChange(TerminalChange change);
// How often the program has gone on in the foreground after a stop, counted from the first
// held change or call of WatchForegroundContinues on; a wait for the user that sees it change
// shows its question again.
int ForegroundContinues();
void WatchForegroundContinues();
