// The lines of one INI file in file order, with an index that answers the store's lookups
// without scanning: from the folded name of a section to its headers, and within each
// section from the folded key to its entry lines, both in file order so that the first
// one wins.
//
// Lines are kept whole, also beyond 255 characters, so that a commit writes back what was
// read. A header's name and an entry's key are found in the first 255 characters of a line,
// as they are all a text of the system can hold; the value is the text after that "=", up
// to 255 characters, so that an entry holds a whole text behind its key.
#pragma once

#include <list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/text/text.h"

using IniLines = std::list<std::string>;

// A header and the lines up to the next header. The first block of the cache holds the
// lines before the first header and has no header of its own.
struct IniBlock {
    bool has_header = false;
    std::string header;
    IniLines lines;
    // Folded key -> the entry lines with that key, in file order.
    std::unordered_map<std::string, std::vector<IniLines::iterator>> keys;
};

using IniBlocks = std::list<IniBlock>;

struct IniCache {
    IniBlocks blocks;  // never empty: blocks.front() is the part before the first header
    // Folded header name -> the headers with that name, in file order.
    std::unordered_map<std::string, std::vector<IniBlocks::iterator>> sections;
};

// Empties the cache to the state of an empty file.
void ClearIniCache(IniCache& cache);

// Appends a line read from the file, or the line a new section starts with.
void AppendIniLine(IniCache& cache, std::string line);

// The section of the name: its first header, compared upper-cased; a later header of the
// same name is never found. False when none matches.
bool FindIniSection(IniCache& cache, const Text& section, IniBlocks::iterator& block);

// The entry of the key in the section's block: its first line with that key, compared
// upper-cased. False when the section has none.
bool FindIniKey(IniBlock& block, const Text& key, IniLines::iterator& line);

// The value part of an entry line: up to 255 characters after its first "=", empty without
// one; and all of it, however long.
Text IniValueOf(const std::string& line);
std::string_view IniWholeValueOf(const std::string& line);

// Puts the line last in the block's section, just before the next header.
void InsertIniLine(IniCache& cache, IniBlocks::iterator block, std::string line);

// Replaces the entry line by one with the same key.
void ReplaceIniLine(IniLines::iterator line, std::string replacement);

// Removes the entry line, which is the first with its key in the block.
void RemoveIniLine(IniBlock& block, IniLines::iterator line);

// Removes the section's header and its lines; block is the section's first header.
void RemoveIniSection(IniCache& cache, IniBlocks::iterator block);

// The file's bytes: every line with line_end after it, one empty line before each header
// that is not the first line.
std::string IniFileText(const IniCache& cache, std::string_view line_end);
