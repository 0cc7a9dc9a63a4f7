// The terminal's text cursor, hidden while a console program draws progress lines.
#pragma once

// Both write the terminal's cursor-invisible / cursor-visible sequence (from the terminfo entry
// of TERM) when standard output is a terminal, and nothing otherwise, so that redirected output
// and a terminal that has no such sequence (dumb) get only the program's text. Showing undoes
// the hiding alone: a cursor's shape and blinking stay the user's. A cursor hidden by the
// program is shown again when a signal ends or stops it.
void HideConsoleCursor();
void ShowConsoleCursor();
