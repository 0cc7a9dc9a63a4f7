// The BIOS keyboard: keys as (ASCII code, scan code) pairs, the Insert state, the idle call
// and the short tone.
//
// When standard input is a terminal the keys come from the controlling terminal, and the
// screen is shown full-screen while the program waits for one; while the terminal is too
// small for what the screen holds, the keys typed until it is shown are dropped. There, ESC
// followed within a pause (50 ms, or ESCDELAY milliseconds) by another key is Alt with that
// key, and the terminal's own key sequences count besides the xterm ones; the rest of a
// sequence that the pause cut short, arriving late, becomes no key. Otherwise (headless mode) the
// keys are the bytes of standard input: xterm escape sequences for the cursor and function
// keys, CR or LF for Enter, a lone ESC for Esc, 08h or 7Fh for Backspace, UTF-8 for the
// characters. When the keys run out while the program waits for one, it prints
// "■ Error: end of key input" and ends with exit code 255, after its end-of-program hooks.
// When the environment variable QUILO_SCREEN_LOG names a file, every wait for a key appends
// a line "--- screen" and the 25 rows of the screen to it, as UTF-8 without trailing blanks.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/terminal/key_press.h"

// Makes keyboard and screen access ready: picks terminal or headless mode and arranges that
// the terminal is given back at every end of the program. Reading a key does it when needed.
void InitKeyboard();

// Interrupt 16h function 01h: whether a key is waiting; never waits.
bool BiosKeyWaiting();
// Interrupt 16h function 00h: waits for the next key and takes it. Ins toggles the Insert
// state as the key is read.
KeyPress BiosReadKey();
// Interrupt 28h, given while a program waits for a key: shows the screen and sleeps until
// a key may be there. When the keys have run out, the wait can never end: the end of key
// input above.
void DosIdle();

// The keys have run out while the program waits for one: "■ Error: end of key input" on
// standard output, then the end with exit code 255 after the end-of-program hooks.
[[noreturn]] void EndOfKeyInput();

// Bit 7 of the keyboard flag byte at 0040h:0017h.
bool KeyboardInsertState();
void SetKeyboardInsertState(bool on);

// The run-time library's tone: Sound starts it (a terminal rings its bell; headless runs
// stay silent), NoSound ends it, Delay waits.
void Sound(int hertz);
void NoSound();
void Delay(int milliseconds);

// One key from the console without echo, as the run-time library's ReadKey: the character,
// or 0 and then the scan code for an extended key. On a terminal the screen is given back
// to console text first; headless it is the next key of standard input.
char ConsoleReadKey();

// Gives the terminal back to console text (the screen is shown again at the next key wait).
void LeaveScreen();

// Before the terminal goes back to line input or to the shell: the rest of a key sequence
// that a pause cut short, still on its way over a slow link, is awaited for a while and
// swallowed, so that it neither echoes nor reaches the shell. A byte that is no such rest
// stays a key of this program.
void TakeLateSequenceRest();

// The next key wait draws the whole screen afresh on the terminal, whatever it shows now
// (Ctrl-L). Headless runs draw nothing.
void RedrawScreen();

// Keys from memory, for a program that drives its windows within its own process (the fuzz
// targets): the bytes are read as headless keys, and neither a key wait nor Delay sleeps.
// When they run out while a key is awaited, keys_ended is called in place of the end of key
// input; it must not return (the caller throws). Each call starts afresh: no key waiting,
// the Insert state as it was.
void SetMemoryKeys(std::string_view bytes, void (*keys_ended)());
