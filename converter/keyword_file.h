// The keyword file: the definitions, each a keyword and its replacement, that drive the
// conversion.
#pragma once

#include <string>
#include <string_view>

#include "platform/text/text.h"

constexpr int kMostKeywords = 200;

using KeywordText = FixedText<40>;

struct KeywordFile {
    // Entries 1..KeywordCount (at most kMostKeywords are kept): each definition line's first
    // 40 characters, exactly as read. Its keyword is word 1, its replacement word 2.
    KeywordText KeywordTable[kMostKeywords + 1];
    // The number of definition lines read (more than kMostKeywords ends the program). Kept
    // wider than 16 bits so that a huge file cannot wrap it back below the limit.
    int KeywordCount = 0;
};

// True when the line, with spaces removed from both ends when trim is set, starts with "%"
// or ";". An empty line is no comment.
bool IsCommentLine(const Text& line, bool trim);

// Fills the table and the count from the file, or ends the program with ConverterError when
// the file is missing or holds too many definitions.
void LoadKeywordFile(const Text& name, KeywordFile& keywords);

// "drasko: what: why" on standard error, then the end of the program with exit code 255.
// The text is not cut: the names in it are shown whole.
[[noreturn]] void ConverterError(std::string_view what, std::string_view why);

// A failed file access ends the program with its DOS error number as the exit code:
// "drasko: " action and name ": " the error in words.
void CheckFile(int result, std::string_view action, std::string_view name);

// A name that does not fit 255 characters ends the program, with the whole name.
[[noreturn]] void RefuseLongName(std::string_view name);
