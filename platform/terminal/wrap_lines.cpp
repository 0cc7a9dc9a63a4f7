/*
 * Fills rows greedily in one pass: a word joins the pending row if it fits, otherwise that row is
 * stored first.
 */
#include "platform/terminal/wrap_lines.h"

std::vector<std::string> WrapToWidth(std::string_view text, int width) {
    const std::size_t row_width = width < 1 ? 1 : static_cast<std::size_t>(width);
    std::vector<std::string> rows;
    std::string row;
    std::size_t position = 0;
    for (;;) {
        while (position < text.size() && text[position] == ' ') ++position;
        if (position >= text.size()) break;
        std::size_t end = text.find(' ', position);
        if (end == std::string_view::npos) end = text.size();
        std::string_view word = text.substr(position, end - position);
        position = end;
        std::size_t needed = row.empty() ? word.size() : row.size() + 1 + word.size();
        if (needed <= row_width) {
            if (!row.empty()) row += ' ';
            row += word;
            continue;
        }
        if (!row.empty()) rows.push_back(std::move(row));
        // A moved-from string has an unspecified value, so it is emptied explicitly.
        row.clear();
        // Strictly greater, so the last piece is never empty: at width 4, "abcdefgh" stores "abcd"
        // and leaves "efgh" pending for later words.
        while (word.size() > row_width) {
            rows.emplace_back(word.substr(0, row_width));
            word.remove_prefix(row_width);
        }
        row = word;
    }
    // Empty or all-blank text yields no rows.
    if (!row.empty()) rows.push_back(std::move(row));
    return rows;
}
