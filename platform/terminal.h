// The renderer on the controlling terminal, used by the keyboard when standard input is a
// terminal: it shows the visible page full-screen with its cursor and hands over the bytes
// that the terminal sends. Only terminal.cpp knows ncurses.
#pragma once

// Opens the controlling terminal for input; false when there is none.
bool TerminalOpenInput();
// Takes the screen (when it is not taken yet) and draws what changed since the last call.
void TerminalShow();
// Gives the terminal back to console text; the next TerminalShow takes it again.
void TerminalLeave();

constexpr int kTerminalTimeout = -1;
constexpr int kTerminalEnd = -2;
// The next byte from the terminal within timeout_ms (negative: wait as long as it takes),
// kTerminalTimeout when none came (or a signal came first, after it has been dealt with),
// kTerminalEnd when the terminal has gone.
int TerminalReadByte(int timeout_ms);
void TerminalBell();
