// Plain models of the keyword search and the line conversion, written straight from the
// rules, and random keyword tables and lines to hold the fast ones against them.
#pragma once

#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "converter/keyword_file.h"
#include "converter/keyword_search.h"
#include "util/strings.h"

// The keyword file and its search table, as a run of the program holds them; the tests of
// one program share them.
struct KeywordsInUse {
    KeywordFile file;
    KeywordSearchTable search;
};

inline KeywordsInUse& TestKeywords() {
    static KeywordsInUse keywords;
    return keywords;
}

// The definitions as the keyword file's entries, the search prepared.
inline void UseTable(const std::vector<std::string>& definitions) {
    KeywordsInUse& keywords = TestKeywords();
    keywords.file.KeywordCount = static_cast<int>(definitions.size());
    for (int i = 1; i <= keywords.file.KeywordCount; ++i) keywords.file.KeywordTable[i] = definitions[i - 1];
    PrepareKeywordSearch(keywords.file, keywords.search);
}

// Words 1 and 2 of each entry, upper-cased: the keywords and their replacements.
struct PlainTable {
    std::vector<Text> keyword{Text()};
    std::vector<Text> replacement{Text()};
};

inline PlainTable PlainTableOf() {
    PlainTable table;
    const KeywordFile& keywords = TestKeywords().file;
    for (int i = 1; i <= keywords.KeywordCount; ++i) {
        table.keyword.push_back(UpperCase(WordAt(keywords.KeywordTable[i], 1)));
        table.replacement.push_back(UpperCase(WordAt(keywords.KeywordTable[i], 2)));
    }
    return table;
}

// One substring search per entry, from entry 1 on.
inline int PlainFindKeyword(const PlainTable& table, const Text& line) {
    Text upper = UpperCase(line);
    for (std::size_t i = 1; i < table.keyword.size(); ++i) {
        if (!table.keyword[i].empty() && Pos(table.keyword[i], upper) > 0) return static_cast<int>(i);
    }
    return -1;
}

struct PlainConversion {
    enum Kind { kEnded, kEndless, kUndecided } kind = kEnded;
    Text line;                    // kEnded: the converted line
    std::set<std::string> cycle;  // kEndless: the lines of the states from the repeated one on
};

// The conversion step by step: replace the first occurrence of the current entry's keyword,
// search again from entry 1 once it is gone. Every state (line, entry) after a replacement
// is remembered, so an endless conversion is known exactly by its first repeated state.
// After most_steps replacements without an end or a repeat the case is left undecided.
inline PlainConversion PlainConvertLine(const PlainTable& table, const Text& start, std::size_t most_steps) {
    PlainConversion result;
    Text line = start;
    std::vector<std::string> states;  // the line, then the entry as one more byte
    std::unordered_set<std::string> seen;
    int k = PlainFindKeyword(table, line);
    while (k != -1) {
        int p = Pos(table.keyword[k], UpperCase(line));
        if (p == 0) {
            k = PlainFindKeyword(table, line);
            continue;
        }
        Delete(line, p, static_cast<int>(table.keyword[k].size()));
        Insert(table.replacement[k], line, p);
        std::string state = line.Str() + static_cast<char>(k);
        if (!seen.insert(state).second) {
            result.kind = PlainConversion::kEndless;
            bool in_cycle = false;
            for (const auto& s : states) {
                if (s == state) in_cycle = true;
                if (in_cycle) result.cycle.insert(s.substr(0, s.size() - 1));
            }
            return result;
        }
        states.push_back(state);
        if (states.size() == most_steps) {
            result.kind = PlainConversion::kUndecided;
            return result;
        }
    }
    result.line = line;
    return result;
}

// Texts over a small alphabet, so that keywords occur often, overlap and form anew; both
// letter cases, the word separators and a code-page letter among them.
struct RandomKeywords {
    std::mt19937 random;
    explicit RandomKeywords(std::uint32_t seed) : random(seed) {}

    int Below(int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); }

    std::string Word(int longest) {
        static const char kLetters[] = "aAbBcC.\x82";
        std::string word;
        int length = 1 + Below(longest);
        for (int i = 0; i < length; ++i) word += kLetters[Below(sizeof kLetters - 1)];
        return word;
    }

    std::string Separator() {
        static const char* const kSeparators[] = {" ", "  ", "\t", ";", " ;"};
        return kSeparators[Below(5)];
    }

    // A definition line: blanks or a TAB in front at times, one to three words.
    std::string Definition() {
        std::string line;
        if (Below(5) == 0) line += Below(2) ? "  " : "\t";
        line += Word(3);
        int more = Below(4);
        for (int i = 0; i < more; ++i) line += Separator() + Word(i == 0 ? 4 : 3);
        return line;
    }

    std::string Line(int longest) {
        static const char kCharacters[] = "aAbBcC. ;\x82";
        std::string line;
        int length = Below(longest + 1);
        for (int i = 0; i < length; ++i) line += kCharacters[Below(sizeof kCharacters - 1)];
        return line;
    }

    // Fills the program's table with count definitions and prepares the fast search.
    std::vector<std::string> Table(int count) {
        std::vector<std::string> definitions;
        for (int i = 1; i <= count; ++i) definitions.push_back(Definition());
        UseTable(definitions);
        return definitions;
    }
};

// Bytes made readable for a failure message.
inline std::string Shown(const std::string& bytes) {
    std::string shown;
    for (unsigned char c : bytes) {
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            shown += static_cast<char>(c);
        } else {
            static const char kHex[] = "0123456789ABCDEF";
            shown += "\\x";
            shown += kHex[c >> 4];
            shown += kHex[c & 15];
        }
    }
    return shown;
}

inline std::string ShownTable(const std::vector<std::string>& definitions) {
    std::string shown;
    for (const auto& d : definitions) shown += "[" + Shown(d) + "] ";
    return shown;
}
