/*
 * Loads the keyword file's definitions into a table counted from 1, and ends the program with an
 * error line when that fails. Comment lines and blank lines are passed over; each other line is
 * counted, and stored while there is room. A refusal exits with code 255, a failed file access
 * with its DOS error number.
 */
#include "converter/keyword_file.h"

#include "platform/files/dos_error_words.h"
#include "platform/files/files.h"
#include "platform/files/text_file.h"
#include "platform/process/error_line.h"
#include "platform/process/runtime.h"
#include "platform/terminal/console.h"
#include "util/paths.h"
#include "util/strings.h"

bool IsCommentLine(const Text& line, bool trim) {
    Text tested = trim ? Trim(line, ' ') : line;
    if (tested.empty()) return false;
    return tested[0] == '%' || tested[0] == ';';
}

namespace {

// Why a file that the existence test refused cannot be read.
Text WhyNotReadable(const Text& name) {
    std::uint8_t attributes = 0;
    const int status = DosGetAttributes(name.View(), attributes);
    if (status != 0) return DosErrorWords(status);
    if ((attributes & kAttrDirectory) != 0) return "it is a directory";
    TextFile file;
    // Opened only to learn the error; if it opens after all, the general words below are given.
    const int opened = TextOpenRead(name.View(), file);
    if (opened != 0) return DosErrorWords(opened);
    TextClose(file);
    return "it cannot be read";
}

}  // namespace

void LoadKeywordFile(const Text& name, KeywordFile& keywords) {
    if (!FileExists(name)) ConverterError("cannot open " + name.Str(), WhyNotReadable(name).View());

    TextFile file;
    CheckFile(TextOpenRead(name.View(), file), "cannot open ", name.View());
    int& count = keywords.KeywordCount;
    count = 0;
    Text line;
    while (!TextEof(file)) {
        CheckFile(TextReadLine(file, line), "cannot read ", name.View());
        // Only spaces are trimmed, so a ";" behind a TAB starts a definition, not a comment.
        if (IsCommentLine(line, true)) continue;
        // Only spaces count as empty here: a line of TABs is a definition without words.
        if (Trim(line, ' ').empty()) continue;
        // Counting goes on when the table is full: with 201 definitions, entry 200 is the last one
        // stored, and the count of 201 ends the program below.
        ++count;
        if (count <= kMostKeywords) keywords.KeywordTable[count] = line;
    }
    CheckFile(TextClose(file), "cannot read ", name.View());

    if (count > kMostKeywords) {
        ConverterError(name.View(), "too many keywords (more than " + IntToStr(kMostKeywords).Str() + ")");
    }
}

void ConverterError(std::string_view what, std::string_view why) { EndWithError(what, why, 255); }

void CheckFile(int result, std::string_view action, std::string_view name) {
    if (result != 0) EndWithError(std::string(action) + std::string(name), DosErrorWords(result).View(), result);
}

void RefuseLongName(std::string_view name) { ConverterError(name, "name longer than 255 characters"); }
