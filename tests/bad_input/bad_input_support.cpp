/*
 * Makes odd contents and names for test runs, works out the expected lines and line ends from
 * plain strings, and compares files before and after a run. The line rules stop at the first 1Ah
 * and take CR LF as one end. A FileRecord has to keep a path before the run that may change it.
 */
#include "tests/bad_input/bad_input_support.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <stdexcept>

#include "tests/support/program_run.h"

namespace {

constexpr char kEndOfFile = 0x1A;

}  // namespace

std::string BinaryBytes(unsigned seed, std::size_t count, std::string_view excluded) {
    std::mt19937 random(seed);
    std::string bytes;
    // Excluded bytes are drawn again, so excluded must leave at least one value or the loop does
    // not end.
    while (bytes.size() < count) {
        char byte = static_cast<char>(random() & 0xFF);
        if (excluded.find(byte) == std::string_view::npos) bytes += byte;
    }
    return bytes;
}

std::string MegabyteLine(char character) { return std::string(1 << 20, character); }

std::vector<std::string> TaglineRuleLines(const std::string& bytes, std::size_t longest) {
    // Without a 1Ah, find gives npos and substr keeps the whole text.
    std::string text = bytes.substr(0, bytes.find(kEndOfFile));
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) end = text.size();
        // Only the stored copy is cut; the next start comes from the real line end, so the cut
        // rest does not become a line.
        lines.push_back(text.substr(start, std::min(end - start, longest)));
        start = end + 1;
        // An LF right after a CR belongs to the same end: "a\r\nb" gives two lines, but "a\n\rb"
        // gives three, the middle one empty.
        if (end < text.size() && text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
    }
    return lines;
}

std::string LineEndOf(const std::string& bytes) {
    std::string text = bytes.substr(0, bytes.find('\x1A'));
    std::vector<std::string> ends;
    for (std::size_t at = text.find_first_of("\r\n"); at != std::string::npos;
         at = text.find_first_of("\r\n", at)) {
        bool cr_lf = text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n';
        ends.push_back(cr_lf ? "\r\n" : text.substr(at, 1));
        at += cr_lf ? 2 : 1;
    }
    for (const std::string& end : ends)
        if (end != ends.front()) return "\r\n";
    return ends.empty() ? "\r\n" : ends.front();
}

std::vector<std::string> IniRuleLines(const std::string& bytes) {
    std::vector<std::string> lines;
    for (const std::string& line : TaglineRuleLines(bytes, std::string::npos))
        if (!line.empty()) lines.push_back(line);
    return lines;
}

// The first UTF-8 name is split into two literals because a hex escape takes in every hex digit
// after it, and the b would join 9C.
std::vector<OddName> OddDirectoryNames() {
    return {
        {"blanks", "my  dir "},
        {"UTF-8", "\xC3\x9C" "bung f\xC3\xBCr \xE2\x82\xAC"},
        {"raw bytes", "\x80\xE9t\xE9 \xFF"},
    };
}

bool RunningAsRoot() { return geteuid() == 0; }

bool SameFileSystem(const std::string& a, const std::string& b) {
    struct stat first, second;
    if (stat(a.c_str(), &first) != 0 || stat(b.c_str(), &second) != 0)
        throw std::runtime_error("cannot stat " + a + " or " + b);
    return first.st_dev == second.st_dev;
}

void ChangeMode(const std::string& path, unsigned mode) {
    if (chmod(path.c_str(), static_cast<mode_t>(mode)) != 0)
        throw std::runtime_error("cannot chmod " + path);
}

SharedMemoryDir::SharedMemoryDir() {
    std::string pattern = "/dev/shm/quilo-test-XXXXXX";
    // mkdtemp writes the name it made into pattern; on failure path stays empty, and the
    // destructor has nothing to remove.
    if (mkdtemp(pattern.data()) != nullptr) path = pattern;
}

SharedMemoryDir::~SharedMemoryDir() {
    if (path.empty()) return;
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code error;
    std::filesystem::remove_all(path, error);
}

// The prefix keeps the kinds apart: an empty file is "file:", a missing one nullopt. Of a
// directory only the kind is recorded, not what it holds.
std::optional<std::string> FileRecord::State(const std::string& path) {
    if (!PathExists(path)) return std::nullopt;
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) return std::string("<directory>");
    return "file:" + ReadFileBytes(path);
}

// Keeping a path again replaces its earlier state.
void FileRecord::Keep(const std::string& path) { kept_[path] = State(path); }

std::vector<std::string> FileRecord::Changed() const {
    std::vector<std::string> changed;
    for (const auto& [path, state] : kept_)
        if (State(path) != state) changed.push_back(path);
    return changed;
}

std::string UpperAscii(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

bool ScreenLogHolds(const std::string& log_path, const std::string& text) {
    return ReadFileBytes(log_path).find(text) != std::string::npos;
}
