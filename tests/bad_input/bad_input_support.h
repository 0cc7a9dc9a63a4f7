// What the bad-input runs share: odd file contents, odd names, the line rules the expected
// results are worked out with, and a record of files to prove them intact after a run.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The status character FEh as the console prints it.
inline const std::string kBox = "\xE2\x96\xA0";

// The bytes of a literal, NULs included.
template <std::size_t N>
std::string Bytes(const char (&literal)[N]) {
    return std::string(literal, N - 1);
}

// count bytes of every value but the excluded ones, from a generator seeded with seed.
std::string BinaryBytes(unsigned seed, std::size_t count, std::string_view excluded = {});
// One line of a megabyte of the character, without line end.
std::string MegabyteLine(char character);

// The lines of a text file: a line ends at CR LF, at CR and at LF, 1Ah ends the file, the
// last line needs no end; each line cut to longest.
std::vector<std::string> TaglineRuleLines(const std::string& bytes, std::size_t longest = 255);
// The line end of a file as the programs keep it when they rewrite it: CR LF, LF or CR when
// every line up to the end mark ends so, CR LF for a mix or for none.
std::string LineEndOf(const std::string& bytes);
// The lines of an INI file as the store keeps them: the same line ends, empty lines are
// dropped; lines are kept whole.
std::vector<std::string> IniRuleLines(const std::string& bytes);

// A name for each kind of awkward name: blanks, UTF-8 letters, raw bytes 80h..FFh.
struct OddName {
    std::string label;
    std::string name;
};
std::vector<OddName> OddDirectoryNames();

bool RunningAsRoot();
// True when both paths (which exist) lie on one file system.
bool SameFileSystem(const std::string& a, const std::string& b);
void ChangeMode(const std::string& path, unsigned mode);

// A fresh directory under /dev/shm (a file system of its own on most hosts), removed with
// its contents at the end.
struct SharedMemoryDir {
    std::string path;  // without a trailing "/"; empty when none could be made
    SharedMemoryDir();
    ~SharedMemoryDir();
    SharedMemoryDir(const SharedMemoryDir&) = delete;
    SharedMemoryDir& operator=(const SharedMemoryDir&) = delete;
};

// The bytes of files (and whether they are directories) as they were, to compare with later.
class FileRecord {
public:
    void Keep(const std::string& path);
    // The paths whose contents, kind or existence differ from what was kept.
    std::vector<std::string> Changed() const;

private:
    static std::optional<std::string> State(const std::string& path);
    std::map<std::string, std::optional<std::string>> kept_;
};

// a..z upper-cased, as the programs store TermailPath.
std::string UpperAscii(std::string text);

// The screens a headless run logged (QUILO_SCREEN_LOG), as UTF-8 text.
bool ScreenLogHolds(const std::string& log_path, const std::string& text);
