// The INI file store: one INI file held in memory line by line (the cache), read and changed
// there, and written back whole through a temporary file, keeping the previous version as
// the .BAK file. Every operation first selects the file by the name part of File (directory
// and extension do not count); another name part drops the cache unwritten and loads anew.
// Names are kept whole; a File whose .INI, .BAK and .TMP names would not fit a text names no
// file: reads give their defaults and writes return -1, with the store left as it was.
//
// Syntax: a line starting with "[" is a section header (its name runs to the first "]"), a
// line starting with ";" is a comment, every other line is Key=Value with nothing trimmed.
// Sections and keys compare under IniUpperCase; the first section and the first key of a
// name win. Lines before the first header belong to no section.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/text/text.h"

// a..z to A..Z, and the three code page 865 letters ae, o-stroke and a-ring to their
// capitals (91h to 92h, 9Bh to 9Dh, 86h to 8Fh). Nothing else changes.
char IniUpperCase(char c);
Text IniUpperCase(const Text& s);

// Value := the entry's value, or Default when the file, section or key is missing.
// Returns the length of Value.
int ReadIniString(const Text& file, const Text& section, const Text& key, Text& value,
                  const Text& default_value);

// The length of the entry's value as the file holds it, also beyond the 255 characters that
// ReadIniString gives; 0 when the entry is missing. A path longer than a text is never used
// cut: this tells it.
std::size_t IniValueLength(const Text& file, const Text& section, const Text& key);

// Sets the entry in the cache. Section, Key and Value all "NILL" (any case): commit the
// file. Key and Value exactly "NILL": delete the section. Value exactly "NILL": delete the
// entry. A Section, Key or Value that holds CR, LF or 1Ah changes nothing: the file cannot
// hold it. Nor does a Key that holds "=" or begins with ";" or "[", or a Section that holds
// "]": no lookup could find such an entry again. Returns 0 only after a successful commit, -1 in every other case.
int WriteIniString(const Text& file, const Text& section, const Text& key, const Text& value);

// Reads the entry as a number: leading blanks, an optional sign, decimal digits or "$" and
// hexadecimal digits; anything else gives Default. The number is taken as its low 16 bits,
// signed (40000 reads as -25536), and so is Default. Returns ReadIniString's result.
int ReadIniInteger(const Text& file, const Text& section, const Text& key, std::int32_t& value,
                   std::int32_t default_value);

// The conversion of ReadIniInteger: true and the number's low 16 bits, signed, in value;
// false for a text that is no number or does not fit 32 bits.
bool ConvertIniInteger(const Text& text, std::int32_t& value);

// WriteIniString with the decimal text of Value.
int WriteIniInteger(const Text& file, const Text& section, const Text& key, std::int32_t value);

// Writes the cache to the selected file: a temporary file of this run's own first, made
// durable, then the old file keeps its contents as the .BAK file while the temporary file
// takes its name in one step. These last steps hold the lock of the file's directory, so
// that commits of runs at the same time follow one another whole: the last one wins, and
// the .BAK file is the file before it. Through a symbolic link the file it names is
// replaced and the link stays. The cache stays as it is. Returns 0 on success, -1 when
// nothing is held, when the file could not be read at load (it is never overwritten then)
// or when a step failed.
int CommitIni();

// Where the last failed CommitIni stopped: the file of the failing step (the settings file
// itself when it could not be read at load) and the DOS error. Empty after a good commit.
struct IniCommitFailure {
    Text path;
    int error = 0;
};
IniCommitFailure LastIniCommitFailure();

// The DOS error with which the selected file, though it is there, could not be read when it
// was loaded, or 0. Such a file is never written, and its entries read as their defaults.
int IniLoadError();
// That file and its error; empty (error 0) when the file loaded.
IniCommitFailure IniLoadFailure();

// Drops the cache without writing it; the next operation loads the file again.
void ReleaseIniCache();

// Arranges that the cache is committed and released at every end of the program.
void InstallIniExitHook();

// From now on, when the end-of-program commit fails, warn is called after it.
void SetIniCommitWarning(void (*warn)());
