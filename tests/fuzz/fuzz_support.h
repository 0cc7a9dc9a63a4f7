// What the fuzz targets share: a work directory of their own for each fuzzing process, the
// file helpers, the two line rules written plainly, keys from memory, and the check that
// stops the fuzzer with the input that broke a rule.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/text/text.h"

// The process's own empty directory (under TMPDIR, else /tmp), with a trailing "/". It is
// made the current directory, and it goes with everything in it when the process ends.
// Standard output goes to /dev/null: the programs' console lines would only slow the runs.
const std::string& FuzzDirectory();
// Removes everything inside the directory, so that every input starts from the same files.
void ClearFuzzDirectory();

void WriteFuzzFile(const std::string& path, std::string_view bytes);
// False when the file cannot be read (or is missing).
bool ReadFuzzFile(const std::string& path, std::string& bytes);
bool FuzzPathExists(const std::string& path);
void MakeFuzzSubdirectory(const std::string& path);
// The names in the directory, sorted.
std::vector<std::string> FuzzDirectoryNames(const std::string& directory);

// Ends the run with a report when the condition does not hold; libFuzzer keeps the input.
#define FUZZ_CHECK(condition, what)                                                   \
    do {                                                                              \
        if (!(condition)) FuzzCheckFailed(#condition, what, __FILE__, __LINE__);      \
    } while (0)
[[noreturn]] void FuzzCheckFailed(const char* condition, const std::string& what,
                                  const char* file, int line);

// Bytes made readable for a report.
std::string Readable(std::string_view bytes);

// Tagline files, read plainly: a line ends at CR LF, at CR and at LF, 1Ah ends the file, 255
// characters of a line are kept and the rest is skipped.
// whole_lengths, when given, gets the length of every line before the cut.
std::vector<std::string> TaglineRuleLines(std::string_view bytes,
                                          std::vector<std::size_t>* whole_lengths = nullptr);
// The line end a rewrite gives a file read plainly: CR LF, LF or CR when every line up to the
// end mark ends so, CR LF for a mix or for none.
std::string PlainLineEnd(std::string_view bytes);
// True when the file goes on after its end mark with a byte other than 1Ah.
bool GoesOnAfterMark(std::string_view bytes);
// A deleted tagline, told plainly: it begins with "*DELETED*" in any letter case.
bool PlainDeleted(std::string_view tagline);
// INI files, read plainly: the same line ends; lines are kept whole and empty ones are not
// dropped here.
std::vector<std::string> IniRuleLines(std::string_view bytes);

// A section, key or value that the INI store refuses to write, as the file cannot hold it:
// one with CR, LF or 1Ah.
bool IniFileCannotHold(std::string_view text);

// The keys the windows read next, as headless key bytes. When they run out while a key is
// awaited, KeysEnded is thrown out of the key wait.
struct KeysEnded {};
void UseMemoryKeys(std::string_view bytes);

// The screen filled with a pattern of characters and colours, so that whatever a window
// leaves behind shows; and the screen as bytes (character, attribute, row after row).
void FillScreenWithPattern(unsigned seed);
std::string ScreenBytes();
