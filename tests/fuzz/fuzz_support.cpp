/*
 * Gives each fuzzing process a scratch directory, and the fuzz targets plain reference versions of
 * the line rules to hold the real code against. FuzzDirectory makes the directory on its first
 * call and remembers it for the process; ClearFuzzDirectory empties it between inputs. A failed
 * check or a helper that cannot do its file work prints to standard error and aborts, while the
 * reading helpers report failure to the caller. TaglineRuleLines and IniRuleLines share one line
 * splitter and differ in how much of a line they keep. The last functions feed keys to the
 * terminal layer, and fill and read back its screen.
 */
#include "tests/fuzz/fuzz_support.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/pc/video.h"
#include "platform/terminal/keyboard.h"

namespace {

// Empty until the directory exists, so it also serves as the flag that the set-up is done.
std::string g_directory;

// Runs through atexit, which abort() bypasses: after a failed check the directory stays on the
// disk.
void RemoveFuzzDirectory() {
    std::error_code ignored;
    if (!g_directory.empty()) std::filesystem::remove_all(g_directory, ignored);
}

[[noreturn]] void ThrowKeysEnded() { throw KeysEnded{}; }

}  // namespace

const std::string& FuzzDirectory() {
    if (!g_directory.empty()) return g_directory;
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") +
                          "/quilo-fuzz-XXXXXX";
    // mkdtemp replaces the X's in place, so pattern must be a writable buffer and holds the real
    // name afterwards.
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        std::abort();
    }
    g_directory = pattern + "/";
    std::atexit(RemoveFuzzDirectory);
    if (chdir(g_directory.c_str()) != 0) std::abort();
    int null_device = open("/dev/null", O_WRONLY);
    if (null_device >= 0) {
        // Descriptor 1 now refers to the null device by itself, so the first descriptor can be
        // closed. Reports go to standard error and still show.
        dup2(null_device, STDOUT_FILENO);
        close(null_device);
    }
    return g_directory;
}

void ClearFuzzDirectory() {
    std::error_code ignored;
    // Only the entries go: the directory itself must stay, as it is the process's current one.
    for (const auto& entry : std::filesystem::directory_iterator(FuzzDirectory(), ignored))
        std::filesystem::remove_all(entry.path(), ignored);
}

void WriteFuzzFile(const std::string& path, std::string_view bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!file) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::abort();
    }
}

bool ReadFuzzFile(const std::string& path, std::string& bytes) {
    std::error_code error;
    // Opening a directory as a stream can succeed on some systems, so the kind is checked first.
    // On false, bytes keeps what it held.
    if (!std::filesystem::is_regular_file(path, error)) return false;
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return true;
}

bool FuzzPathExists(const std::string& path) {
    std::error_code error;
    // The link itself is looked at, not its target, so a dangling symbolic link counts as
    // existing.
    return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

void MakeFuzzSubdirectory(const std::string& path) {
    std::error_code error;
    // create_directory also gives false when the directory is already there, so a second call for
    // the same path aborts.
    if (!std::filesystem::create_directory(path, error)) {
        std::fprintf(stderr, "cannot make %s\n", path.c_str());
        std::abort();
    }
}

std::vector<std::string> FuzzDirectoryNames(const std::string& directory) {
    std::vector<std::string> names;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(directory, ignored))
        names.push_back(entry.path().filename().string());
    // The iterator's order is unspecified; sorting makes two listings comparable.
    std::sort(names.begin(), names.end());
    return names;
}

void FuzzCheckFailed(const char* condition, const std::string& what, const char* file, int line) {
    std::fprintf(stderr, "\n%s:%d: check failed: %s\n%s\n", file, line, condition, what.c_str());
    std::fflush(stderr);
    std::abort();
}

std::string Readable(std::string_view bytes) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string shown;
    for (unsigned char c : bytes) {
        // The backslash is escaped too, so a shown \x1A can only come from the byte 1Ah, never
        // from those four characters in the input.
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            shown += static_cast<char>(c);
        } else {
            shown += "\\x";
            shown += kHex[c >> 4];
            shown += kHex[c & 15];
        }
    }
    return shown;
}

namespace {

// Lines end at CR LF, CR or LF; 1Ah ends the file; longest characters of a line are kept.
std::vector<std::string> PlainLines(std::string_view bytes, std::size_t longest,
                                    std::vector<std::size_t>* whole_lengths) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    // Tested only where a line would start, so a closing line end adds no empty line: "ab\r\n\ncd"
    // gives "ab", "" and "cd", and "ab\r\n" gives just "ab".
    auto at_end = [&] { return at >= bytes.size() || bytes[at] == '\x1A'; };
    auto ends_line = [&] { return bytes[at] == '\r' || bytes[at] == '\n' || bytes[at] == '\x1A'; };
    while (!at_end()) {
        std::string line;
        std::size_t start = at;
        while (at < bytes.size() && !ends_line()) {
            if (line.size() < longest) line += bytes[at];
            ++at;
        }
        // Counts the skipped characters as well: with a limit of 255, a line of 300 is kept as 255
        // and reported as 300.
        if (whole_lengths != nullptr) whole_lengths->push_back(at - start);
        // A 1Ah matches neither branch and is not stepped over, so the outer loop ends on it after
        // this line is stored.
        if (at < bytes.size() && bytes[at] == '\r') {
            ++at;
            if (at < bytes.size() && bytes[at] == '\n') ++at;
        } else if (at < bytes.size() && bytes[at] == '\n') {
            ++at;
        }
        lines.push_back(line);
    }
    return lines;
}

}  // namespace

std::vector<std::string> TaglineRuleLines(std::string_view bytes,
                                          std::vector<std::size_t>* whole_lengths) {
    return PlainLines(bytes, 255, whole_lengths);
}

std::string PlainLineEnd(std::string_view bytes) {
    bytes = bytes.substr(0, bytes.find('\x1A'));
    std::string first;
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        std::string end;
        if (bytes[at] == '\r' && at + 1 < bytes.size() && bytes[at + 1] == '\n') {
            end = "\r\n";
            // Steps over the LF, or the pair would count as two different ends.
            ++at;
        } else if (bytes[at] == '\r' || bytes[at] == '\n') {
            end = std::string(1, bytes[at]);
        } else {
            continue;
        }
        if (first.empty()) first = end;
        // One differing end settles it: "a\r\nb\n" meets CR LF, then LF, and gives CR LF.
        if (end != first) return "\r\n";
    }
    return first.empty() ? "\r\n" : first;
}

bool GoesOnAfterMark(std::string_view bytes) {
    std::size_t mark = bytes.find('\x1A');
    // "a\x1A\x1A" gives false, "a\x1A\x1Ab" true.
    return mark != std::string_view::npos && bytes.find_first_not_of('\x1A', mark) != std::string_view::npos;
}

bool PlainDeleted(std::string_view tagline) {
    if (tagline.size() < 9) return false;
    std::string start(tagline.substr(0, 9));
    for (char& c : start)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return start == "*DELETED*";
}

std::vector<std::string> IniRuleLines(std::string_view bytes) {
    // With npos as the limit no line is ever cut.
    return PlainLines(bytes, std::string_view::npos, nullptr);
}

bool IniFileCannotHold(std::string_view text) {
    return text.find_first_of("\r\n\x1A") != std::string_view::npos;
}

void UseMemoryKeys(std::string_view bytes) { SetMemoryKeys(bytes, ThrowKeysEnded); }

void FillScreenWithPattern(unsigned seed) {
    // Unsigned arithmetic wraps without undefined behaviour, so a seed gives the same screen each
    // time.
    unsigned value = seed * 2654435761u + 12345u;
    for (int row = 1; row <= kScreenRows; ++row) {
        for (int column = 1; column <= kScreenColumns; ++column) {
            value = value * 1103515245u + 12345u;
            SetScreenCell(column, row,
                          VideoCell{static_cast<std::uint8_t>(value >> 16),
                                    static_cast<std::uint8_t>(value >> 24)});
        }
    }
}

std::string ScreenBytes() {
    std::string bytes;
    for (int row = 1; row <= kScreenRows; ++row) {
        for (int column = 1; column <= kScreenColumns; ++column) {
            // Cells count from 1, two bytes each: column 3 of row 1 lands at offsets 4 and 5.
            VideoCell cell = ScreenCell(column, row);
            bytes += static_cast<char>(cell.character);
            bytes += static_cast<char>(cell.attribute);
        }
    }
    return bytes;
}
