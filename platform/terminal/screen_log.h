// The screen log of headless runs: QUILO_SCREEN_LOG names a file that gets the screen at
// every key wait.
#pragma once

// Appends "--- screen" and the visible page as 25 lines of UTF-8, each without its trailing
// blanks, to the log, when one is named.
void AppendScreenLog();
