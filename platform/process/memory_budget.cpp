/*
 * Works out how many bytes of memory the process may use, from two independent sources. One is a
 * setting in the environment, parsed strictly; the other is the least of the cgroup limits, the
 * room under the address-space limit and the machine's available memory. A limit that cannot be
 * read counts as kNoLimit, the largest value, so it drops out of the minimum instead of failing
 * the call.
 */
#include "platform/process/memory_budget.h"

#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

namespace {

constexpr std::uint64_t kNoLimit = std::numeric_limits<std::uint64_t>::max();

// The first number in a file such as memory.max ("max" and absent files give no limit).
std::uint64_t LimitInFile(const std::string& path) {
    std::ifstream file(path);
    std::string word;
    if (!(file >> word) || word.empty() || !std::isdigit(static_cast<unsigned char>(word[0]))) return kNoLimit;
    // A number too big for 64 bits comes back from strtoull as the maximum, which equals kNoLimit.
    return std::strtoull(word.c_str(), nullptr, 10);
}

// Every cgroup from the process's own up to the root: a limit anywhere on the way applies.
std::uint64_t CgroupLimit() {
    std::ifstream cgroups("/proc/self/cgroup");
    std::uint64_t least = kNoLimit;
    std::string line;
    while (std::getline(cgroups, line)) {
        // hierarchy-id:controllers:path; "0::path" is the unified (v2) hierarchy.
        const std::size_t first = line.find(':');
        const std::size_t second = first == std::string::npos ? first : line.find(':', first + 1);
        if (second == std::string::npos) continue;
        const std::string controllers = line.substr(first + 1, second - first - 1);
        std::string path = line.substr(second + 1);
        std::string base;
        std::string limit_file;
        if (controllers.empty()) {
            base = "/sys/fs/cgroup";
            limit_file = "memory.max";
            // A v2 hierarchy mounted beside v1 ones.
            std::ifstream probe(base + "/cgroup.controllers");
            if (!probe) base = "/sys/fs/cgroup/unified";
        } else if (("," + controllers + ",").find(",memory,") != std::string::npos) {
            // The commas put around the list make this a match of the whole name: "cpu,memory"
            // matches, a name that merely contains "memory" does not.
            base = "/sys/fs/cgroup/memory";
            limit_file = "memory.limit_in_bytes";
        } else {
            continue;
        }
        // For "/a/b" this reads the limit of /a/b, then of /a, then of the empty path, which is
        // the root, and stops.
        for (;;) {
            least = std::min(least, LimitInFile(base + path + "/" + limit_file));
            if (path.empty() || path == "/") break;
            path = path.substr(0, path.rfind('/'));
        }
    }
    return least;
}

// A "Name: N kB" line of a file of /proc, in bytes.
std::uint64_t KilobytesIn(const std::string& path, const std::string& name) {
    std::ifstream file(path);
    std::string line;
    while (std::getline(file, line)) {
        if (line.compare(0, name.size(), name) != 0) continue;
        std::istringstream value(line.substr(name.size()));
        std::uint64_t kilobytes = 0;
        if (value >> kilobytes) return kilobytes * 1024;
    }
    return kNoLimit;
}

std::uint64_t AddressSpaceLeft() {
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return kNoLimit;
    const std::uint64_t mapped = KilobytesIn("/proc/self/status", "VmSize:");
    if (mapped == kNoLimit) return limit.rlim_cur;
    // The values are unsigned: with more mapped than the limit allows, the difference would wrap
    // to a huge number, so the room is 0.
    return limit.rlim_cur > mapped ? limit.rlim_cur - mapped : 0;
}

}  // namespace

// bytes is written only on success. "512M" gives 512 shifted left by 20, or 536870912.
bool ParseMemorySize(std::string_view text, std::uint64_t& bytes) {
    std::uint64_t value = 0;
    std::size_t at = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        const auto digit = static_cast<std::uint64_t>(text[at] - '0');
        // Tested before multiplying, since a wrapped product could no longer be told from a valid
        // one.
        if (value > (kNoLimit - digit) / 10) return false;
        value = value * 10 + digit;
    }
    if (at == 0) return false;
    int shift = 0;
    if (at < text.size()) {
        switch (std::toupper(static_cast<unsigned char>(text[at]))) {
            case 'K': shift = 10; break;
            case 'M': shift = 20; break;
            case 'G': shift = 30; break;
            default: return false;
        }
        ++at;
    }
    // Refuses text after the unit ("5KB") and values whose high bits the shift would lose: with G
    // the largest is 17179869183.
    if (at != text.size() || value > (kNoLimit >> shift)) return false;
    bytes = value << shift;
    return true;
}

MemorySetting MemoryFromEnvironment(std::uint64_t& bytes) {
    const char* setting = std::getenv("QUILO_MEMORY");
    if (setting == nullptr || *setting == 0) return MemorySetting::kUnset;
    // A setting of 0 parses but counts as invalid, and bytes is then 0.
    return ParseMemorySize(setting, bytes) && bytes > 0 ? MemorySetting::kSet : MemorySetting::kInvalid;
}

MemoryRoom AvailableMemory() {
    MemoryRoom room;
    const std::uint64_t address_space = AddressSpaceLeft();
    room.bytes = std::min({CgroupLimit(), KilobytesIn("/proc/meminfo", "MemAvailable:"), address_space});
    // A tie counts as bound by the address space; with no limit found anywhere the flag stays
    // false.
    room.address_space_bound = address_space == room.bytes && address_space != kNoLimit;
    return room;
}

void ShareHeapsAmongThreads(int heaps) { mallopt(M_ARENA_MAX, heaps); }
