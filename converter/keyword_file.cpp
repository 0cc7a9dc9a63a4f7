/*
 * Loads the definition lines of the keyword file into a global table, from which
 * PrepareKeywordSearch builds its automaton, so the load must come first. Comment and blank lines
 * take no entry number. The order of the definitions matters, since FindKeyword picks the lowest
 * entry found in a line.
 */
#include "converter/keyword_file.h"

#include "platform/console.h"
#include "platform/runtime.h"
#include "platform/text_file.h"
#include "util/paths.h"
#include "util/strings.h"

KeywordText KeywordTable[kMostKeywords + 1];
int KeywordCount = 0;

bool IsCommentLine(const Text& line, bool trim) {
    Text tested = trim ? Trim(line, ' ') : line;
    // Guards tested[0]: a line of spaces alone is empty once trimmed.
    if (tested.empty()) return false;
    return tested[0] == '%' || tested[0] == ';';
}

void LoadKeywordFile(const Text& name) {
    if (!FileExists(name)) ConverterError("Can not open \"" + name.Str() + "\"");

    TextFile file;
    CheckIo(TextOpenRead(name.View(), file));
    KeywordCount = 0;
    Text line;
    while (!TextEof(file)) {
        CheckIo(TextReadLine(file, line));
        if (IsCommentLine(line, true)) continue;
        // Only spaces count as empty here: a line of TABs is a definition without words.
        if (Trim(line, ' ').empty()) continue;
        // Counting continues past the limit but storing stops: a 201st definition raises the count
        // to 201, leaves the table untouched and triggers the error after the loop.
        ++KeywordCount;
        if (KeywordCount <= kMostKeywords) KeywordTable[KeywordCount] = line;
    }
    CheckIo(TextClose(file));

    // The message is the program's own, its spelling included.
    if (KeywordCount > kMostKeywords) {
        ConverterError("Too many keyswords in \"" + name.Str() + "\" (Max: " + IntToStr(kMostKeywords).Str() +
                       " keywords)");
    }
}

void ConverterError(std::string_view text) {
    ConsoleWrite("\xFE Error: ");
    ConsoleWriteLine(text);
    ProgramExit(255);
}

std::string NameTooLong(std::string_view name) {
    return "Name longer than 255 characters: \"" + std::string(name) + "\"";
}
