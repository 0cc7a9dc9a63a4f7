// The string helpers: case, trimming, widths, both word rules, name parts, replace-all,
// splitting at a marker and the word-wrap step.
#include "util/strings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Builds a text from character codes, so that a NUL can stand in the middle; a plain literal
// turned into a std::string would end there.
std::string Bytes(std::initializer_list<int> codes) {
    std::string s;
    for (int c : codes) s += static_cast<char>(c);
    return s;
}

TEST(CaseTest, OnlyAsciiLettersChange) {
    // NUL and the upper half of the code page (Ä 8Eh, ä 84h, é 82h) are left alone.
    std::string odd = Bytes({'a', 0x00, 0x84, 0x8E, 0x82, 'Z', 0xFF, '{', '@', '[', '`'});
    struct Case {
        std::string input, upper, lower;
    } cases[] = {
        {"", "", ""},
        {"Hello, World 42!", "HELLO, WORLD 42!", "hello, world 42!"},
        {odd, Bytes({'A', 0x00, 0x84, 0x8E, 0x82, 'Z', 0xFF, '{', '@', '[', '`'}),
         Bytes({'a', 0x00, 0x84, 0x8E, 0x82, 'z', 0xFF, '{', '@', '[', '`'})},
    };
    for (const Case& c : cases) {
        Text input(c.input);
        EXPECT_EQ(UpperCase(input).Str(), c.upper) << "input: " << c.input;
        EXPECT_EQ(LowerCase(input).Str(), c.lower) << "input: " << c.input;
    }
}

// Only the run at an end goes; the same character further inside stays, as in "ab c". A text made
// up of that character alone becomes empty. The character is an argument, so even NUL can be
// trimmed.
TEST(TrimTest, RemovesTheRunOfTheGivenCharacter) {
    struct Case {
        std::string input;
        char c;
        std::string left, right, both;
    } cases[] = {
        {"  ab c  ", ' ', "ab c  ", "  ab c", "ab c"},
        {"     ", ' ', "", "", ""},
        {"", ' ', "", "", ""},
        {"xxaxx", 'x', "axx", "xxa", "a"},
        {"\tab\t", ' ', "\tab\t", "\tab\t", "\tab\t"},  // a tab is no blank
        {std::string("\0\0a\0", 4), '\0', std::string("a\0", 2), std::string("\0\0a", 3), "a"},
    };
    for (const Case& c : cases) {
        Text input(c.input);
        EXPECT_EQ(TrimLeft(input, c.c).Str(), c.left) << "input: [" << c.input << "]";
        EXPECT_EQ(TrimRight(input, c.c).Str(), c.right) << "input: [" << c.input << "]";
        // Trim gives what both one-sided calls give together: "xxaxx" loses two on the left and
        // two on the right and leaves "a".
        EXPECT_EQ(Trim(input, c.c).Str(), c.both) << "input: [" << c.input << "]";
    }
}

// The result has exactly the asked width as long as that lies from 0 to 255. "Hello" at 8 gets
// three blanks behind it, a negative width counts as 0, and 300 is held at 255.
TEST(WidthTest, FitWidthCutsOrPads) {
    struct Case {
        std::string input;
        int width;
        std::string expected;
    } cases[] = {
        {"Hello", 3, "Hel"},
        {"Hello", 8, "Hello   "},
        {"Hello", 5, "Hello"},
        {"Hello", 0, ""},
        {"Hello", -4, ""},
        {"", 2, "  "},
        {"x", 300, "x" + std::string(254, ' ')},  // at most 255
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FitWidth(Text(c.input), c.width).Str(), c.expected)
            << "input: " << c.input << " width " << c.width;
    }
}

// The count is held between 0 and 255, so a negative one gives an empty text and 1000 gives 255
// copies.
TEST(WidthTest, FillGivesCopies) {
    struct Case {
        char c;
        int count;
        std::string expected;
    } cases[] = {
        {'-', 3, "---"},
        {'-', 0, ""},
        {'-', -1, ""},
        {'\0', 2, std::string(2, '\0')},
        {'=', 255, std::string(255, '=')},
        {'=', 1000, std::string(255, '=')},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Fill(c.c, c.count).Str(), c.expected) << "count " << c.count;
    }
}

// Blanks are trimmed first, also when the fill is another character; then each side gets half of
// the missing width, rounded down. An odd remainder therefore leaves the result one short of the
// width. At width 300, "a" gets (300 - 1) div 2 = 149 on the left, and only 105 of the right-hand
// fill still fit within 255.
TEST(WidthTest, CenterPutsTheSameFillOnBothSides) {
    struct Case {
        std::string input;
        char c;
        int width;
        std::string expected;
    } cases[] = {
        {"abcd", ' ', 9, "  abcd  "},  // (9 - 4) div 2 on each side: 8 characters
        {"abcd", '*', 10, "***abcd***"},
        {"  abcd   ", '*', 8, "**abcd**"},  // trimmed first
        {"abcdef", ' ', 4, "abcdef"},       // never cut
        {"abc", ' ', 3, "abc"},
        {"   ", '-', 4, "----"},            // trims to empty
        {"a", '.', 255, std::string(127, '.') + "a" + std::string(127, '.')},
        {"a", '.', 300, std::string(149, '.') + "a" + std::string(105, '.')},  // cut at 255
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Center(Text(c.input), c.c, c.width).Str(), c.expected)
            << "input: [" << c.input << "] width " << c.width;
    }
}

// No thousands separator is put in. The lowest number is written as a subtraction because
// 2147483648 does not fit a 32-bit int, which is also why code that first negates the number would
// fail on this row.
TEST(NumberTest, IntToStrIsPlainDecimal) {
    struct Case {
        std::int32_t number;
        std::string expected;
    } cases[] = {
        {0, "0"}, {7, "7"}, {-7, "-7"}, {1000, "1000"},
        {2147483647, "2147483647"}, {-2147483647 - 1, "-2147483648"},
    };
    for (const Case& c : cases) EXPECT_EQ(IntToStr(c.number).Str(), c.expected) << c.number;
}

// NUL is also what a text starting with a NUL byte would give, so the result alone does not tell
// the two apart.
TEST(NumberTest, FirstCharOfEmptyTextIsNul) {
    EXPECT_EQ(FirstChar(Text("Quilo")), 'Q');
    EXPECT_EQ(FirstChar(Text()), '\0');
}

// Words are counted from 1, and blank, tab and ";" separate them. A word with a ";" directly in
// front takes that one character along as a mark, so "a;;;b" gives ";b" as word 2. A number of 0
// or past the last word gives an empty text.
TEST(WordTest, RuleOneWithTheSemicolonMark) {
    struct Case {
        std::string input;
        int n;
        std::string expected;
    } cases[] = {
        {"one two\tthree;four", 1, "one"},
        {"one two\tthree;four", 2, "two"},
        {"one two\tthree;four", 3, "three"},  // after a tab: no mark
        {"one two\tthree;four", 4, ";four"},  // right after ";"
        {"one two\tthree;four", 5, ""},
        {"one two\tthree;four", 0, ""},
        {"; ;word", 1, ";word"},
        {";  word", 1, "word"},              // a blank stands right before it
        {"a;;;b", 2, ";b"},                   // a run counts once
        {"  \t;  ", 1, ""},
        {"", 1, ""},
        {"AREA fido;2:280/1", 3, ";2:280/1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WordAt(Text(c.input), c.n).Str(), c.expected) << "input: [" << c.input << "] n " << c.n;
    }
    // FirstWord follows the same mark rule as WordAt with n = 1, so a leading ";" stays on the
    // word.
    EXPECT_EQ(FirstWord(Text(";first second")).Str(), ";first");
}

// The separators are those of WordAt and a run of them counts once: ";a;;b\t\tc " holds a, b and
// c, so 3. The marks add no words of their own.
TEST(WordTest, WordCountIgnoresSeparatorsAtBothEnds) {
    struct Case {
        std::string input;
        int expected;
    } cases[] = {
        {"", 0}, {"   ", 0}, {";\t ;", 0}, {"a", 1}, {" a ", 1},
        {"a b", 2}, {";a;;b\t\tc ", 3}, {std::string("a\0b", 3), 1},  // NUL is no separator
    };
    for (const Case& c : cases) EXPECT_EQ(WordCount(Text(c.input)), c.expected) << "[" << c.input << "]";
}

// The text is cut at its first blank before anything is trimmed, and only then do the outer blanks
// go. That is why " Jan Smit" keeps both names, and why the double blank inside "van  Dijk" stays.
// Without a blank the whole text is the last name.
TEST(NameTest, LastNameFromTheFirstBlank) {
    struct Case {
        std::string input, expected;
    } cases[] = {
        {"Jan", "Jan"},
        {"  Jan  ", "Jan"},
        {"Jan van Dijk", "van Dijk"},
        {"Jan van  Dijk  ", "van  Dijk"},
        {" Jan Smit", "Jan Smit"},  // the first blank is the one in front
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(LastName(Text(c.input)).Str(), c.expected) << "[" << c.input << "]";
}

// The letters between the first and the last are made small, not just left alone: "JAN VAN DIJK"
// gives "JvD". A single word is first and last at once and gets a capital. The words follow the
// mark rule of WordAt, so "a;b" has ";b" as its second word and gives "A;".
TEST(NameTest, InitialsCapitaliseOnlyFirstAndLast) {
    struct Case {
        std::string input, expected;
    } cases[] = {
        {"jan van dijk", "JvD"},
        {"JAN VAN DIJK", "JvD"},
        {"Anna Maria de Vries", "AmdV"},
        {"john smith", "JS"},
        {"john", "J"},
        {"", ""},
        {"  ", ""},
        {"a;b", "A;"},           // the word after ";" gives ";"
        {"\x8e" "rger x", "\x8eX"},  // a code-page letter stays as it is
    };
    for (const Case& c : cases) EXPECT_EQ(Initials(Text(c.input)).Str(), c.expected) << "[" << c.input << "]";
}

// Each character of the set separates by itself: ":/." cuts "2:280/1027.5" into 2, 280, 1027 and
// 5. Runs and leading separators make no empty words, so word 2 of "::a:::b:" is "b". Unlike
// WordAt, no separator is kept as a mark. With an empty set the whole text is word 1.
TEST(WordTest, ExtractWordWithASeparatorSet) {
    struct Case {
        std::string input;
        int n;
        std::string separators, expected;
    } cases[] = {
        {"2:280/1027.5", 1, ":", "2"},
        {"2:280/1027.5", 2, ":", "280/1027.5"},
        {"2:280/1027.5", 2, ":/.", "280"},
        {"2:280/1027.5", 4, ":/.", "5"},
        {"2:280/1027.5", 5, ":/.", ""},
        {"::a:::b:", 2, ":", "b"},
        {"280/1027", 1, ":", "280/1027"},  // no separator: the whole text
        {"a b;c", 2, " ", "b;c"},           // only the given set separates
        {"", 1, ":", ""},
        {"abc", 1, "", "abc"},
        {std::string("a\0b", 3), 2, std::string("\0", 1), "b"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ExtractWord(Text(c.input), c.n, Text(c.separators)).Str(), c.expected)
            << "input: [" << c.input << "] n " << c.n << " set [" << c.separators << "]";
    }
}

// After a replacement the text is searched again, so the result can differ from a single pass.
// "aab" with "ab" to "b" becomes "ab" and then "b". "baba" with "ba" to "ab" goes through "abba"
// and "abab" to "aabb", where no "ba" is left.
TEST(ReplaceTest, ReplacesInAnyCaseAndSearchesAgainFromTheStart) {
    struct Case {
        std::string text, search, replacement, expected;
    } cases[] = {
        {"Hello {FIRSTNAME}!", "{firstname}", "Bob", "Hello Bob!"},
        {"{Name} and {nAmE}", "{NAME}", "Ann", "Ann and Ann"},
        {"ab", "A", "Zz", "Zzb"},                // the replacement keeps its own case
        {"nothing here", "{X}", "y", "nothing here"},
        {"abc", "", "x", "abc"},                  // an empty search is never found
        {"a{X}b", "{x}", "", "ab"},
        // Occurrences formed together with the text around a replacement are replaced too.
        {"aab", "ab", "b", "b"},
        {"{{NAME}NAME}", "{NAME}", "{", "{{"},
        {"baba", "ba", "ab", "aabb"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReplaceAll(Text(c.text), Text(c.search), Text(c.replacement)).Str(), c.expected)
            << "text [" << c.text << "] search [" << c.search << "] replacement [" << c.replacement << "]";
    }
}

// A replacement that holds the search text in any case ends: the inserted copy is not
// searched again, but what it forms with the text around it still is.
TEST(ReplaceTest, ReplacementHoldingTheSearchTextEnds) {
    struct Case {
        std::string text, search, replacement, expected;
    } cases[] = {
        {"x", "x", "xx", "xx"},
        {"xyx", "X", "xx", "xxyxx"},
        {"aXa", "x", "X", "aXa"},
        {"Hi {NAME}", "{NAME}", "{name} Jr", "Hi {name} Jr"},
        {"{NAME}{NAME}", "{name}", "<{NAME}>", "<{NAME}><{NAME}>"},
        // "a" before the inserted "bab" forms "ab" with it: replaced once more.
        {"aab", "ab", "bab", "babab"},
        {std::string(200, 'x'), "x", "xx", std::string(255, 'x')},  // cut at 255
        {std::string(255, 'x'), "x", "yx", [] {
             // 255 times "yx" would be 510 characters. The cut at 255 keeps 127 pairs, which is
             // 254, and the "y" of the next one.
             std::string pairs;
             for (int i = 0; i < 127; ++i) pairs += "yx";
             return pairs + "y";
         }()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReplaceAll(Text(c.text), Text(c.search), Text(c.replacement)).Str(), c.expected)
            << "text [" << c.text << "] search [" << c.search << "] replacement [" << c.replacement << "]";
    }
}

// At the limit of 255 characters: a replacement that fills the text drops what followed the
// occurrence, and one shorter than the occurrence leaves the text shorter. The marks of the
// inserted characters follow the text exactly and never reach past its end or the limit
// (the sanitizer build sees a step beyond either).
TEST(ReplaceTest, AtTheLimitTheTextIsCutAndNothingBeyondItIsTouched) {
    const std::string full(255, 'r');
    struct Case {
        std::string text, search, replacement, expected;
        bool cut;
    } cases[] = {
        {"ab", "a", full, full, true},
        {"abc", "b", full, "a" + full.substr(1), true},
        {"x" + std::string(253, 'y') + "z", "x", "xx", "xx" + std::string(253, 'y'), true},
        {std::string(255, 'q'), std::string(255, 'q'), "", "", false},
        {"a" + std::string(250, 'q') + "b", std::string(250, 'q'), "Q", "aQb", false},
    };
    for (const Case& c : cases) {
        bool cut = false;
        EXPECT_EQ(ReplaceAll(Text(c.text), Text(c.search), Text(c.replacement), &cut).Str(), c.expected)
            << "text [" << c.text << "] search [" << c.search << "]";
        EXPECT_EQ(cut, c.cut) << "text [" << c.text << "] search [" << c.search << "]";
    }
}

// The part before the first marker is returned and the text itself is cut down to what follows, so
// repeated calls walk through "a/Nb/Nc" piece by piece. The marker is found in any case and
// dropped. Without one the whole text is the part and nothing is left, so "text/N" and "text" end
// up alike.
TEST(SplitTest, SplitAtTakesThePartBeforeTheDelimiter) {
    struct Case {
        std::string delimiter, input, part, rest;
    } cases[] = {
        {"/N", "line one/nline two", "line one", "line two"},
        {"/N", "text/N", "text", ""},
        {"/N", "/Nrest", "", "rest"},
        {"/N", "a/Nb/Nc", "a", "b/Nc"},
        {"/N", "no marker", "no marker", ""},
        {"", "abc", "abc", ""},
        {"/N", "", "", ""},
    };
    for (const Case& c : cases) {
        // SplitAt changes this text, so it is a separate copy and the case keeps its input for the
        // messages.
        Text s(c.input);
        Text part = SplitAt(Text(c.delimiter), s);
        EXPECT_EQ(part.Str(), c.part) << "input: [" << c.input << "]";
        EXPECT_EQ(s.Str(), c.rest) << "input: [" << c.input << "]";
    }
    // The caller's text may also be a shorter field, which is shortened in place in the same way.
    FixedText<12> field("left/Nright");
    EXPECT_EQ(SplitAt(Text("/n"), field).Str(), "left");
    EXPECT_EQ(field.Str(), "right");
}

// Calls NextWrapPart, which takes its part off the front of the text, until nothing is left. A
// text of 255 characters at width 1 needs 255 parts, so 300 rounds are enough for any working run.
std::vector<std::string> WrapAll(const std::string& input, int width) {
    Text s(input);
    std::vector<std::string> parts;
    for (int guard = 0; !s.empty() && guard < 300; ++guard) parts.push_back(NextWrapPart(s, width).Str());
    // If a call stops shortening the text, this extra part makes the comparison fail where an open
    // loop would hang the test.
    if (!s.empty()) parts.push_back("<never emptied>");
    return parts;
}

// A rest that fits the width is taken whole, without looking for a blank. Otherwise the cut comes
// after the last blank within the width: "ab cd" is what 5 characters of "ab cd ef" show, so the
// part is "ab " and "cd ef" remains. The blank stays on its part, and the parts joined give the
// input.
TEST(WrapTest, NextWrapPartBreaksAfterTheLastBlankWithinWidth) {
    struct Case {
        std::string input;
        int width;
        std::vector<std::string> parts;
    } cases[] = {
        // The blank at width + 1 is not seen: cut hard, and the next part is that blank.
        {"Hello World", 5, {"Hello", " ", "World"}},
        {"abcd efgh", 4, {"abcd", " ", "efgh"}},
        {"ab cd ef", 5, {"ab ", "cd ef"}},
        {"aa bb cc", 6, {"aa bb ", "cc"}},
        {"short", 75, {"short"}},
        {"abcdef", 1, {"a", "b", "c", "d", "e", "f"}},
        {"a b", 1, {"a", " ", "b"}},
        {"", 5, {}},
        {std::string(255, 'x'), 255, {std::string(255, 'x')}},
        {std::string(255, 'x'), 300, {std::string(255, 'x')}},
        // A width of 0 (or less) takes the whole rest as one part instead of never ending.
        {"no width at all", 0, {"no width at all"}},
        {"no width", -3, {"no width"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WrapAll(c.input, c.width), c.parts) << "input: [" << c.input << "] width " << c.width;
    }
}

TEST(WrapTest, LongTaglineLinesKeepTheirBreakingBlank) {
    std::string tagline;
    while (tagline.size() < 150) tagline += "word" + std::to_string(tagline.size()) + " ";
    // The first words fill exactly 75 characters, ending in a blank. The loop stops at 151, so
    // this cut removes only the last blank, and the second part is the remaining 75 characters,
    // ending in a digit.
    tagline.resize(150);
    std::vector<std::string> parts = WrapAll(tagline, 75);
    std::string joined;
    for (const std::string& part : parts) {
        EXPECT_LE(part.size(), 75u) << part;
        // The last part is the rest of the text and need not end in a blank. The addresses can be
        // compared because the loop variable refers to the element itself.
        if (&part != &parts.back()) {
            EXPECT_EQ(part.back(), ' ') << part;
        }
        joined += part;
    }
    // Catches a blank that is dropped or doubled at a break, which the checks on the single parts
    // could miss.
    EXPECT_EQ(joined, tagline);

    FixedText<79> field("two words");
    // Here the blank is the fourth character and so still within the width.
    EXPECT_EQ(NextWrapPart(field, 4).Str(), "two ");
    EXPECT_EQ(field.Str(), "words");
}

}  // namespace
