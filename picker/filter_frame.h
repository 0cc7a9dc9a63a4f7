// What the live filter shows: its caption in the frame's bottom line in place of the key bar
// while a query is typed or a filter is on (the query, "no match" when nothing holds it, the
// keys that act on it), and its words marked in the rows of the list.
#pragma once

struct PickerState;

// Drawn at every pass; the key bar comes back when the filter ends.
void DrawFilterCaption(PickerState& picker);

// Marks every occurrence of the filter's words in the rows shown, after they are drawn.
void MarkFilterMatches(const PickerState& picker);
