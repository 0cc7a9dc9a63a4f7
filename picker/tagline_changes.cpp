#include "picker/tagline_changes.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

#include "picker/tagline_text.h"
#include "platform/text/text.h"

// Parts of this file:
//   - the lining up of the known lines with the lines now (lines that stayed);
//   - what became of each known line (kept, changed by another run, gone);
//   - the changes of the store's entries, their merge, and the base after a save.

namespace {

bool IsDeleted(const std::string& line) { return IsDeletedTagline(Text(line)); }

std::size_t EntryCount(const TaglineFileBase& base) { return base.saved ? base.entries.size() : LineCount(base.lines); }
std::string_view EntryOf(const TaglineFileBase& base, std::size_t i) {
    return base.saved ? std::string_view(base.entries[i]) : LineAt(base.lines, i);
}
int LineOfEntry(const TaglineFileBase& base, std::size_t i) {
    return base.saved ? base.line_of_entry[i] : static_cast<int>(i);
}

// ---- Lines that stayed ----------------------------------------------------------------------

struct Span {
    int known_begin, known_end, disk_begin, disk_end;
};

// The pairs (known line, line now) that both hold once in the span, in the known order, of
// which the longest run that is in order in both files is kept.
std::vector<std::pair<int, int>> UniqueAnchors(const std::vector<std::string>& known,
                                               const std::vector<std::string>& disk, const Span& span) {
    struct Seen {
        int in_known = 0, in_disk = 0, known_line = -1, disk_line = -1;
    };
    std::unordered_map<std::string_view, Seen> seen;
    for (int k = span.known_begin; k < span.known_end; ++k) {
        Seen& s = seen[known[static_cast<std::size_t>(k)]];
        ++s.in_known;
        s.known_line = k;
    }
    for (int d = span.disk_begin; d < span.disk_end; ++d) {
        auto found = seen.find(disk[static_cast<std::size_t>(d)]);
        if (found == seen.end()) continue;
        ++found->second.in_disk;
        found->second.disk_line = d;
    }
    std::vector<std::pair<int, int>> pairs;
    for (int k = span.known_begin; k < span.known_end; ++k) {
        const Seen& s = seen[known[static_cast<std::size_t>(k)]];
        if (s.in_known == 1 && s.in_disk == 1) pairs.emplace_back(k, s.disk_line);
    }
    // The longest run of pairs whose lines now rise too: patience piles with back links.
    std::vector<int> pile_tops, back(pairs.size(), -1);
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        auto place = std::lower_bound(pile_tops.begin(), pile_tops.end(), pairs[i].second,
                                      [&](int top, int d) { return pairs[static_cast<std::size_t>(top)].second < d; });
        if (place != pile_tops.begin()) back[i] = *(place - 1);
        if (place == pile_tops.end()) pile_tops.push_back(static_cast<int>(i));
        else *place = static_cast<int>(i);
    }
    std::vector<std::pair<int, int>> run;
    for (int i = pile_tops.empty() ? -1 : pile_tops.back(); i >= 0; i = back[static_cast<std::size_t>(i)])
        run.push_back(pairs[static_cast<std::size_t>(i)]);
    std::reverse(run.begin(), run.end());
    return run;
}

// For each known line, the line now that is the same line, or -1: the lines at both ends
// that agree, then the lines that each file holds once, and so on between those.
std::vector<int> LineUp(const std::vector<std::string>& known, const std::vector<std::string>& disk) {
    std::vector<int> match(known.size(), -1);
    std::vector<Span> work{{0, static_cast<int>(known.size()), 0, static_cast<int>(disk.size())}};
    while (!work.empty()) {
        Span s = work.back();
        work.pop_back();
        auto same = [&](int k, int d) { return known[static_cast<std::size_t>(k)] == disk[static_cast<std::size_t>(d)]; };
        while (s.known_begin < s.known_end && s.disk_begin < s.disk_end && same(s.known_begin, s.disk_begin))
            match[static_cast<std::size_t>(s.known_begin++)] = s.disk_begin++;
        while (s.known_begin < s.known_end && s.disk_begin < s.disk_end && same(s.known_end - 1, s.disk_end - 1))
            match[static_cast<std::size_t>(--s.known_end)] = --s.disk_end;
        if (s.known_begin == s.known_end || s.disk_begin == s.disk_end) continue;
        Span rest = s;
        for (const auto& [k, d] : UniqueAnchors(known, disk, s)) {
            match[static_cast<std::size_t>(k)] = d;
            work.push_back({rest.known_begin, k, rest.disk_begin, d});
            rest.known_begin = k + 1;
            rest.disk_begin = d + 1;
        }
        if (rest.known_begin != s.known_begin) work.push_back(rest);
    }
    return match;
}

// ---- What became of each known line ---------------------------------------------------------

enum class Fate { kKept, kChanged, kGone };

struct KnownLine {
    Fate fate = Fate::kGone;
    // Its line now; for a gone one, the line now before which it stood.
    int disk = 0;
};

// Between two lines that stayed, as many known lines as lines now are taken as the same
// lines changed by another run, one for one; where the numbers differ, the known ones went
// and the ones now are new, so that no line of the other run is taken for one of this run.
std::vector<KnownLine> FatesOf(const std::vector<int>& match, int disk_count) {
    std::vector<KnownLine> fates(match.size());
    std::vector<int> pending;
    int last_disk = -1;
    for (std::size_t k = 0; k <= match.size(); ++k) {
        if (k < match.size() && match[k] < 0) {
            pending.push_back(static_cast<int>(k));
            continue;
        }
        const int next_disk = k < match.size() ? match[k] : disk_count;
        const int between = next_disk - last_disk - 1;
        for (std::size_t i = 0; i < pending.size(); ++i) {
            KnownLine& line = fates[static_cast<std::size_t>(pending[i])];
            if (static_cast<int>(pending.size()) == between) line = {Fate::kChanged, last_disk + 1 + static_cast<int>(i)};
            else line = {Fate::kGone, next_disk};
        }
        pending.clear();
        if (k < match.size()) {
            fates[k] = {Fate::kKept, match[k]};
            last_disk = match[k];
        }
    }
    return fates;
}

}  // namespace

// ---- Changes, merge, base -------------------------------------------------------------------

TaglineFileBase BaseOfLoadedLines(TaglineLines lines) {
    TaglineFileBase base;
    base.lines = std::move(lines);
    return base;
}

std::vector<TaglineChange> TaglineChangesOf(const TaglineFileBase& base,
                                            const std::vector<std::string>& entries) {
    std::vector<TaglineChange> changes;
    int anchor = -1;  // the known line of the last entry that the file held
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const int entry = static_cast<int>(i);
        if (i < EntryCount(base)) {
            const int line = LineOfEntry(base, i);
            if (entries[i] == EntryOf(base, i)) {
                if (line >= 0) anchor = line;
                continue;
            }
            if (line >= 0) {
                if (IsDeleted(entries[i])) changes.push_back({TaglineChangeKind::kDelete, line, "", entry});
                else changes.push_back({TaglineChangeKind::kEdit, line, entries[i], entry});
                anchor = line;
                continue;
            }
        }
        if (!IsDeleted(entries[i])) changes.push_back({TaglineChangeKind::kInsert, anchor, entries[i], entry});
    }
    // Entries no longer there (the store holds fewer than it did) are deleted with their lines.
    for (std::size_t i = entries.size(); i < EntryCount(base); ++i)
        if (LineOfEntry(base, i) >= 0) changes.push_back({TaglineChangeKind::kDelete, LineOfEntry(base, i), "", -1});
    return changes;
}

TaglineMerge MergeTaglineChanges(const std::vector<std::string>& known,
                                 const std::vector<TaglineChange>& changes,
                                 const std::vector<std::string>& disk) {
    TaglineMerge merge;
    const std::vector<KnownLine> fates = FatesOf(LineUp(known, disk), static_cast<int>(disk.size()));
    // Where each change goes: over a line now, or before one (disk.size(): at the end).
    std::vector<std::vector<int>> before(disk.size() + 1);
    std::vector<int> replaced_by(disk.size(), -1);
    std::vector<bool> removed(disk.size(), false);
    for (std::size_t c = 0; c < changes.size(); ++c) {
        const TaglineChange& change = changes[c];
        if (change.kind == TaglineChangeKind::kInsert) {
            std::size_t place = 0;
            if (change.line >= 0) {
                const KnownLine& after = fates[static_cast<std::size_t>(change.line)];
                place = static_cast<std::size_t>(after.fate == Fate::kGone ? after.disk : after.disk + 1);
            }
            before[place].push_back(static_cast<int>(c));
            continue;
        }
        const KnownLine& line = fates[static_cast<std::size_t>(change.line)];
        const std::size_t now = static_cast<std::size_t>(line.disk);
        if (change.kind == TaglineChangeKind::kDelete) {
            if (line.fate == Fate::kChanged) merge.changed_meanwhile = true;
            if (line.fate != Fate::kGone) removed[now] = true;
        } else if (line.fate == Fate::kGone) {
            // Deleted by the other run: this run's text comes back where the line stood.
            merge.changed_meanwhile = true;
            before[now].push_back(static_cast<int>(c));
        } else {
            if (line.fate == Fate::kChanged && disk[now] != change.text) merge.changed_meanwhile = true;
            replaced_by[now] = static_cast<int>(c);
        }
    }
    merge.line_of_change.assign(changes.size(), -1);
    merge.line_of_known.assign(known.size(), -1);
    std::vector<int> line_of_disk(disk.size(), -1);
    auto emit = [&](const std::string& text) {
        if (IsDeleted(text)) return -1;
        merge.lines.push_back(text);
        return static_cast<int>(merge.lines.size()) - 1;
    };
    for (std::size_t place = 0; place <= disk.size(); ++place) {
        for (int c : before[place]) merge.line_of_change[static_cast<std::size_t>(c)] = emit(changes[static_cast<std::size_t>(c)].text);
        if (place == disk.size() || removed[place]) continue;
        const int c = replaced_by[place];
        line_of_disk[place] = emit(c >= 0 ? changes[static_cast<std::size_t>(c)].text : disk[place]);
        if (c >= 0) merge.line_of_change[static_cast<std::size_t>(c)] = line_of_disk[place];
    }
    for (std::size_t k = 0; k < known.size(); ++k)
        if (fates[k].fate != Fate::kGone) merge.line_of_known[k] = line_of_disk[static_cast<std::size_t>(fates[k].disk)];
    return merge;
}

TaglineFileBase BaseAfterSave(const TaglineFileBase& base, const std::vector<std::string>& entries,
                              const std::vector<TaglineChange>& changes, const TaglineMerge& merge) {
    TaglineFileBase after;
    after.saved = true;
    after.entries = entries;
    after.line_of_entry.assign(entries.size(), -1);
    for (std::size_t i = 0; i < EntryCount(base) && i < entries.size(); ++i) {
        const int line = LineOfEntry(base, i);
        if (line >= 0) after.line_of_entry[i] = merge.line_of_known[static_cast<std::size_t>(line)];
    }
    for (std::size_t c = 0; c < changes.size(); ++c)
        if (changes[c].entry >= 0)
            after.line_of_entry[static_cast<std::size_t>(changes[c].entry)] = merge.line_of_change[c];
    after.lines = PackedLines(merge.lines);
    return after;
}
