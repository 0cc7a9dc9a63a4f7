// The live filter's earlier queries, kept across runs in QUILO.QRY beside QUILO.HIS (the
// settings file's name with the extension QRY): one query a line, oldest first, each query
// once, at most kHistoryLength of them. As the history of taglines, a convenience: a file that
// cannot be read counts as empty and is not written; a write that fails leaves the old file.
#pragma once

#include <vector>

#include "picker/tagline_history.h"
#include "platform/text/text.h"

struct FilterQueries {
    Text path;
    bool loaded = false;
    bool read_failed = false;
    std::vector<Text> earlier;  // oldest first, read from the file at the first use
    std::vector<Text> added;    // this run's, to go into the file when the picker closes
};

// The queries kept beside the tagline history.
FilterQueries QueriesBeside(const TaglineHistory& history);

const std::vector<Text>& EarlierQueries(FilterQueries& queries);

// The query as the newest one; the same query (in any letter case) earlier leaves its place.
void RememberFilterQuery(FilterQueries& queries, const Text& query);

// This run's queries into the file as it stands now, so that those of other runs stay.
void SaveFilterQueries(FilterQueries& queries);
