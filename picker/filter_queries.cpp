/*
 * Keeps the filter's earlier queries, read from their file at first use, and a separate list of
 * those added since the last save, which alone are handed to the file.
 */
#include "picker/filter_queries.h"

#include <algorithm>

#include "util/paths.h"

namespace {

void AddNewestQuery(std::vector<Text>& queries, const Text& query) {
    // A repeated query moves to the newest place instead of standing twice.
    std::erase_if(queries, [&query](const Text& earlier) { return SameTagline(earlier, query); });
    queries.push_back(query);
    if (queries.size() > kHistoryLength) queries.erase(queries.begin());
}

void LoadQueries(FilterQueries& queries) {
    // Set even when reading fails, so the file is tried only once.
    queries.loaded = true;
    queries.read_failed = !ReadHistoryFile(queries.path, queries.earlier);
}

}  // namespace

FilterQueries QueriesBeside(const TaglineHistory& history) {
    FilterQueries queries;
    const PathParts parts = SplitPath(history.path);
    queries.path = parts.directory + parts.name + ".QRY";
    return queries;
}

const std::vector<Text>& EarlierQueries(FilterQueries& queries) {
    if (!queries.loaded) LoadQueries(queries);
    return queries.earlier;
}

void RememberFilterQuery(FilterQueries& queries, const Text& query) {
    // Loading must come first: a later load would read into the list that already holds this
    // query.
    EarlierQueries(queries);
    AddNewestQuery(queries.earlier, query);
    AddNewestQuery(queries.added, query);
}

void SaveFilterQueries(FilterQueries& queries) {
    if (queries.read_failed || queries.added.empty()) return;
    for (const Text& query : queries.added) AddToHistoryFile(queries.path, query, AddNewestQuery);
    queries.added.clear();
}
