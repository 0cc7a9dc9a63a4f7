// DOS paths on the host: separators, the drive prefix, and case-insensitive names.
#include <dirent.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/files/files.h"
#include "platform/files/host_path.h"

namespace {

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (UpperAscii(a[i]) != UpperAscii(b[i])) return false;
    }
    return true;
}

// The entry of the directory whose name equals name without regard to case; of several, the
// smallest in byte order, so that every run picks the same one. Empty when there is none.
std::string FindCaseMatch(const std::string& directory, std::string_view name) {
    DIR* listing = opendir(directory.empty() ? "." : directory.c_str());
    if (listing == nullptr) return std::string();
    std::string best;
    while (dirent* entry = readdir(listing)) {
        std::string_view candidate(entry->d_name);
        if (candidate == "." || candidate == "..") continue;
        if (!SameIgnoringCase(candidate, name)) continue;
        if (best.empty() || candidate < best) best = std::string(candidate);
    }
    closedir(listing);
    return best;
}

bool EntryExists(const std::string& host_path) {
    struct stat status;
    return lstat(host_path.c_str(), &status) == 0;
}

}  // namespace


std::string HostNameOf(std::string_view host_path) {
    return std::filesystem::path(host_path).filename().native();
}

// The host has no drives: "C:\TM\" is "/TM/" and "C:FILE" is "FILE".
std::string HostPathForm(std::string_view dos_path) {
    if (dos_path.size() >= 2 && dos_path[1] == ':' &&
        ((dos_path[0] >= 'A' && dos_path[0] <= 'Z') || (dos_path[0] >= 'a' && dos_path[0] <= 'z'))) {
        dos_path.remove_prefix(2);
    }
    std::string path(dos_path);
    for (char& c : path) {
        if (c == '\\') c = '/';
    }
    return path;
}

std::string ResolvePath(std::string_view dos_path) {
    std::string path = HostPathForm(dos_path);
    if (path.empty() || EntryExists(path)) return path;

    std::string result;
    std::size_t start = 0;
    if (path[0] == '/') {
        result = "/";
        start = 1;
    }
    // Once a component is missing nothing below it can exist: the rest is kept as given.
    bool parent_exists = true;
    while (start < path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        std::string_view component(path.data() + start, end - start);
        if (!component.empty()) {
            std::string candidate = result + std::string(component);
            if (parent_exists && component != "." && component != ".." && !EntryExists(candidate)) {
                std::string match = FindCaseMatch(result, component);
                if (match.empty()) {
                    parent_exists = false;
                } else {
                    candidate = result + match;
                }
            }
            result = candidate;
            if (end < path.size()) result += '/';
        }
        start = end + 1;
    }
    return result;
}
