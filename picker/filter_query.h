// The live filter: "|" opens a query line in the picker's frame, and every key typed into it
// narrows the list at once to the taglines that hold every word of the query, in any order.
// Up and Down in the line bring back the earlier queries, of this run and of earlier ones;
// Enter closes the line and keeps the filter, so that the list's keys act on the matches
// (Enter there picks the tagline under the bar); Esc clears the query. With the line
// closed, Esc clears a filter before it leaves the picker. The bar keeps its tagline while
// the list shows it; a query that leaves no match says so in the frame and beeps, once.
#pragma once

#include "picker/live_filter.h"
#include "platform/terminal/keyboard.h"
#include "platform/text/text.h"

struct PickerState;
enum class PickerStep;

// "|": the query line, empty; the list shows all until a word is typed.
PickerStep OpenFilterQuery(PickerState& picker);

// A key while the query line is open; false for the keys that go on to the list (the moves
// other than Up and Down, F1, sideways scrolling, Ctrl-L).
bool FilterQueryKey(PickerState& picker, const KeyPress& key, PickerStep& step);

// The query line closed as Enter closes it: the filter stays, its query is remembered.
void KeepFilterQuery(PickerState& picker);

// Esc on the list while a filter is on: all taglines again, the bar on its tagline.
PickerStep ClearFilter(PickerState& picker);

// The queries of this run into the file, as the picker closes.
void SaveQueriesOfRun(PickerState& picker);
