// The INI file store: one INI file held in memory line by line (the cache), read and changed
// there, and written back whole through a temporary file, keeping the previous version as
// the .BAK file. The store is a record that its program owns and hands to every operation.
// Every operation first selects the file by the name part of File (directory and extension
// do not count); another name part drops the cache unwritten and loads anew.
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
#include <string>

#include "platform/files/text_file.h"
#include "platform/text/text.h"
#include "settings/ini_cache.h"
#include "settings/ini_changes.h"
#include "settings/ini_upper_case.h"

// Where the last failed CommitIni stopped: the file of the failing step (the settings file
// itself when it could not be read at load) and the DOS error. Empty after a good commit.
struct IniCommitFailure {
    Text path;
    int error = 0;
};

// The store's state for the one file it holds. It stays where it was made: the
// end-of-program commit holds its address, and its indexes hold iterators into its lists.
struct IniStore {
    bool held = false;
    // The file exists but could not be read: the cache stays empty and the file is never
    // written, so that a run cannot replace the user's settings with defaults.
    bool load_failed = false;
    int load_error = 0;  // the DOS error of the failed load
    Text name_part;      // folded name of the cached file, without directory and extension
    Text ini_name, bak_name;
    IniCache cache;
    // The file goes on after an end mark (1Ah): the mark and what follows it, as they stand,
    // which the commit writes back behind the lines.
    std::string after_mark;
    // The one form of line end the file had (CR LF for a mix or a new file), kept by the commit.
    LineEnds ends = LineEnds::kCrLf;
    // Whether the file as read had a line end at all: one without says nothing of its form.
    bool ends_met = false;
    // This run's writes since the file was loaded or committed, and the file's text then:
    // a commit that finds another text carries the writes over to it.
    IniChanges changes;
    std::string text_as_read;

    IniCommitFailure commit_failure;  // of the last CommitIni
    // InstallIniExitHook was called and the end-of-program commit has not run yet.
    bool commit_at_end = false;
    // Called after an end-of-program commit that failed, when set.
    void (*warn_at_end)(const IniStore& store) = nullptr;

    IniStore() = default;
    IniStore(const IniStore&) = delete;
    IniStore& operator=(const IniStore&) = delete;
    // A store still due its end-of-program commit (its owner returned from main) commits here.
    ~IniStore();
};

// Value := the entry's value, or Default when the file, section or key is missing.
// Returns the length of Value.
int ReadIniString(IniStore& store, const Text& file, const Text& section, const Text& key,
                  Text& value, const Text& default_value);

// The length of the entry's value as the file holds it, also beyond the 255 characters that
// ReadIniString gives; 0 when the entry is missing. A path longer than a text is never used
// cut: this tells it.
std::size_t IniValueLength(IniStore& store, const Text& file, const Text& section, const Text& key);

// Sets the entry in the cache. Section, Key and Value all "NILL" (any case): commit the
// file. Key and Value exactly "NILL": delete the section. Value exactly "NILL": delete the
// entry. A Section, Key or Value that holds CR, LF or 1Ah changes nothing: the file cannot
// hold it. Nor does a Key that holds "=" or begins with ";" or "[", or a Section that holds
// "]": no lookup could find such an entry again. Returns 0 only after a successful commit, -1 in every other case.
int WriteIniString(IniStore& store, const Text& file, const Text& section, const Text& key,
                   const Text& value);

// Reads the entry as a number: leading blanks, an optional sign, decimal digits or "$" and
// hexadecimal digits; anything else gives Default. The number is taken as its low 16 bits,
// signed (40000 reads as -25536), and so is Default. Returns ReadIniString's result.
int ReadIniInteger(IniStore& store, const Text& file, const Text& section, const Text& key,
                   std::int32_t& value, std::int32_t default_value);

// The conversion of ReadIniInteger: true and the number's low 16 bits, signed, in value;
// false for a text that is no number or does not fit 32 bits.
bool ConvertIniInteger(const Text& text, std::int32_t& value);

// WriteIniString with the decimal text of Value.
int WriteIniInteger(IniStore& store, const Text& file, const Text& section, const Text& key,
                    std::int32_t value);

// Writes the cache to the selected file: a temporary file of this run's own first, made
// durable, then the old file keeps its contents as the .BAK file while the temporary file
// takes its name in one step. These last steps hold the lock of the file's directory, so
// that commits of runs at the same time follow one another whole: the last one wins, and
// the .BAK file is the file before it. Through a symbolic link the file it names is
// replaced and the link stays. The cache stays as it is. Returns 0 on success, -1 when
// nothing is held, when the file could not be read at load (it is never overwritten then)
// or when a step failed.
int CommitIni(IniStore& store);

// The DOS error with which the selected file, though it is there, could not be read when it
// was loaded, or 0. Such a file is never written, and its entries read as their defaults.
int IniLoadError(const IniStore& store);
// That file and its error; empty (error 0) when the file loaded.
IniCommitFailure IniLoadFailure(const IniStore& store);

// Drops the cache without writing it; the next operation loads the file again.
void ReleaseIniCache(IniStore& store);

// Arranges that the cache is committed and released at every end of the program but a run
// that gives up (ProgramAbandon); store.warn_at_end is called after a commit that failed.
void InstallIniExitHook(IniStore& store);
