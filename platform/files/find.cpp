// Find first / find next: one directory's matches for a DOS pattern and attribute mask.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/files/dos_error.h"
#include "platform/files/files.h"
#include "platform/files/find.h"
#include "platform/files/host_path.h"

// One match of a search.
struct FoundEntry {
    std::string name;
    std::uint8_t attributes;
    std::uint32_t size;
    std::uint32_t packed_time;
};

struct SearchState {
    std::vector<FoundEntry> entries;
};

void SearchStateRelease::operator()(SearchState* state) const { delete state; }

namespace {

// One part (name or extension) against its pattern, as DOS matches the fields of a name:
// "?" matches any character or the end of the part, "*" matches the rest of the part, and
// characters after a "*" in the same part are not looked at.
bool PartMatches(std::string_view pattern, std::string_view part) {
    std::size_t i = 0;
    for (; i < pattern.size(); ++i) {
        char p = pattern[i];
        if (p == '*') return true;
        if (i >= part.size()) {
            if (p != '?') return false;
            continue;
        }
        if (p != '?' && UpperAscii(p) != UpperAscii(part[i])) return false;
    }
    return i >= part.size();
}

// Name and extension split at the last ".": "README" has no extension, ".profile" an empty name.
void SplitName(std::string_view name, std::string_view& base, std::string_view& extension) {
    std::size_t dot = name.find_last_of('.');
    if (dot == std::string_view::npos) {
        base = name;
        extension = std::string_view();
    } else {
        base = name.substr(0, dot);
        extension = name.substr(dot + 1);
    }
}

bool Wanted(std::uint8_t attributes, std::uint8_t mask) {
    if (attributes & (kAttrSystem | kAttrVolume)) return false;
    if ((attributes & kAttrDirectory) && !(mask & kAttrDirectory)) return false;
    if ((attributes & kAttrHidden) && !(mask & kAttrHidden)) return false;
    return true;
}

// Sorted without regard to case, byte order between names that differ only in case.
bool ListedBefore(const FoundEntry& a, const FoundEntry& b) {
    std::size_t n = std::min(a.name.size(), b.name.size());
    for (std::size_t i = 0; i < n; ++i) {
        unsigned char x = static_cast<unsigned char>(UpperAscii(a.name[i]));
        unsigned char y = static_cast<unsigned char>(UpperAscii(b.name[i]));
        if (x != y) return x < y;
    }
    if (a.name.size() != b.name.size()) return a.name.size() < b.name.size();
    return a.name < b.name;
}

void Deliver(SearchRec& rec) {
    const FoundEntry& entry = rec.state->entries[rec.next_index];
    rec.name = entry.name;
    rec.attributes = entry.attributes;
    rec.size = entry.size;
    rec.packed_time = entry.packed_time;
    ++rec.next_index;
}

}  // namespace

bool DosWildcardMatch(std::string_view pattern, std::string_view name) {
    std::string_view pattern_base, pattern_extension, base, extension;
    SplitName(pattern, pattern_base, pattern_extension);
    SplitName(name, base, extension);
    return PartMatches(pattern_base, base) && PartMatches(pattern_extension, extension);
}

int FindFirst(std::string_view pattern, std::uint8_t mask, SearchRec& rec) {
    FindClose(rec);
    rec.name.Clear();
    rec.attributes = 0;
    rec.size = 0;
    rec.packed_time = 0;

    std::string host_pattern = HostPathForm(pattern);
    std::size_t slash = host_pattern.find_last_of('/');
    std::string directory;
    std::string name_pattern = host_pattern;
    if (slash != std::string::npos) {
        directory = ResolvePath(host_pattern.substr(0, slash + 1));
        name_pattern = host_pattern.substr(slash + 1);
    }
    DIR* listing = opendir(directory.empty() ? "." : directory.c_str());
    if (listing == nullptr) {
        return errno == EMFILE || errno == ENFILE ? kDosTooManyOpenFiles : kDosPathNotFound;
    }
    std::unique_ptr<SearchState, SearchStateRelease> state(new SearchState);
    while (dirent* entry = readdir(listing)) {
        std::string_view name(entry->d_name);
        // The directory itself and its parent are not entries of a search.
        if (name == "." || name == "..") continue;
        if (!DosWildcardMatch(name_pattern, name)) continue;
        std::string host_path = directory + std::string(name);
        struct stat status;
        if (stat(host_path.c_str(), &status) != 0) continue;  // a dangling link: nothing there
        std::uint8_t attributes = DosAttributesOf(name, status.st_mode);
        if (!Wanted(attributes, mask)) continue;
        std::uint32_t size = status.st_size > 0xFFFFFFFF ? 0xFFFFFFFFu : static_cast<std::uint32_t>(status.st_size);
        state->entries.push_back({std::string(name), attributes, size, DosPackedTime(status.st_mtime)});
    }
    closedir(listing);
    if (state->entries.empty()) return kDosNoMoreFiles;
    std::sort(state->entries.begin(), state->entries.end(), ListedBefore);
    rec.state = std::move(state);
    rec.next_index = 0;
    Deliver(rec);
    return kDosOk;
}

int FindNext(SearchRec& rec) {
    if (rec.state == nullptr || rec.next_index >= rec.state->entries.size()) {
        FindClose(rec);
        return kDosNoMoreFiles;
    }
    Deliver(rec);
    return kDosOk;
}

void FindClose(SearchRec& rec) {
    rec.state.reset();
    rec.next_index = 0;
}
