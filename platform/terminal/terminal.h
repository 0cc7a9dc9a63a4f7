// The renderer on the controlling terminal, used by the keyboard when standard input is a
// terminal: it shows the visible page full-screen with its cursor and hands over the bytes
// that the terminal sends. Only terminal.cpp knows ncurses.
#pragma once

#include <vector>

#include "platform/terminal/key_decode.h"

// Opens the controlling terminal for input; false when there is none. before_leave runs
// each time the terminal is given back, while keys are still read without echo: the
// keyboard swallows there the late rest of a key sequence.
bool TerminalOpenInput(void (*before_leave)());
// A terminal the screen cannot be shown on (TERM unset, unknown, or a type that cannot move
// the cursor) ends the program with an error line on standard error and this exit code.
constexpr int kTerminalRefusedExit = 254;

// Takes the screen (when it is not taken yet) and draws what changed since the last call.
// What the screen holds (every cell but blanks on black, and the cursor where it shows) must
// fit the terminal; otherwise the terminal asks to be enlarged, shows nothing else, and the
// keys typed until the screen fits again are dropped.
void TerminalShow();
// False while the screen is taken but what it holds does not fit the terminal: then no key
// may be read, for it would act on a screen nobody sees.
bool TerminalScreenSeen();
// Waits up to timeout_ms, less when the terminal changes size or the program continues after
// a stop, and shows the screen again.
void TerminalAwaitChange(int timeout_ms);
// Gives the terminal back to console text, with its cursor as it was; a terminal without an
// alternate screen is cleared. The next TerminalShow takes it again.
void TerminalLeave();
// The next TerminalShow clears the terminal and draws every cell again.
void TerminalRedraw();

constexpr int kTerminalTimeout = -1;
constexpr int kTerminalEnd = -2;
// The next byte from the terminal within timeout_ms (negative: wait as long as it takes),
// kTerminalTimeout when none came (or a signal came first, after it has been dealt with),
// kTerminalEnd when the terminal has gone.
int TerminalReadByte(int timeout_ms);
void TerminalBell();
// The key sequences of the terminal's terminfo entry that begin with ESC (cursor, editing and
// function keys); empty until the screen is first taken.
const std::vector<TerminalKeySequence>& TerminalKeySequences();
