// What the live filter keeps while the picker is open (filter_query.h says what it does).
#pragma once

#include "picker/filter_queries.h"
#include "platform/text/text.h"
#include "screen/regions.h"

struct LiveFilter {
    bool open = false;     // the query line takes the keys
    Text typed;            // the query as typed, in its letter case
    int recalled = 0;      // 0: the query typed; n: the n-th newest earlier query
    Text typed_aside;      // the query typed, while an earlier one is shown
    bool no_match_told = false;  // the beep for this run of queries without a match
    FilterQueries queries;
    bool caption_shown = false;  // the frame's bottom line shows the filter's caption
    SavedRegion bottom_line;     // what it showed before
};
