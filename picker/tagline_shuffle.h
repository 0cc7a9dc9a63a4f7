// Space: a random tagline that does not repeat. Each press takes one of the usable taglines
// of the list (not deleted, not blank) that no press has shown since the round began, in
// random order, so every one comes once before any comes again; the taglines appended to
// messages lately (the history) come last in a round while others are left. The rounds
// follow the store as it changes: a tagline added joins the round, one deleted leaves it.
#pragma once

// The bar goes to the next tagline of the round, on a row away from the window's edges where
// the list allows. Without a usable tagline the bar stays.
void ShuffledTagline();

// A new round, for a newly loaded file.
void ResetTaglineShuffle();
