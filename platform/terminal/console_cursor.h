// The terminal's text cursor, hidden while a console program draws progress lines.
#pragma once

// Both write the terminal's cursor-invisible / cursor-visible sequence when standard output is
// a terminal, and nothing otherwise, so that redirected output holds only the program's text.
// A cursor hidden by the program is shown again when a signal ends or stops it.
void HideConsoleCursor();
void ShowConsoleCursor();
