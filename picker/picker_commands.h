// The picker's commands on keys that the list leaves free: search, filter, taking a tagline
// from the message, and the random pick that does not repeat.
#pragma once

#include <cstdint>

#include "platform/terminal/keyboard.h"
#include "platform/text/text.h"

// "/": the search prompt; the bar goes to the next tagline at or after it that holds the text,
// wrapping at the end. No match: a beep, the bar stays.
void SearchTaglines();
// "N": the last search again, from the tagline after the bar.
void SearchAgain();
// "|": the filter prompt; the list then shows only the taglines that hold the text. An empty
// text, or Esc, shows all again.
void FilterTaglines();
// The file name in the frame, marked while a filter is on.
void ShowListedFileName();

// The help window's rows for these keys, below the others (x1, y1: the help window's corner).
void ShowMoreKeysHelp(int x1, int y1, std::uint8_t attr);

// True for the keys that act on the tagline under the bar, which a filtered list without a
// match does not have.
bool KeyActsOnEntry(const KeyPress& key);
