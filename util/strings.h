// Operations on the system's texts: case, trimming, widths, numbers, the two word rules,
// name parts, replace-all, splitting at a marker and the word-wrap step.
//
// Characters are code page 437 bytes compared byte by byte; NUL and 80h..FFh are ordinary
// characters. Only a..z and A..Z change case. Every result is cut to 255 characters.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/text/text.h"

Text UpperCase(const Text& s);
Text LowerCase(const Text& s);

// Without the run of character c at the start, at the end, or both.
Text TrimLeft(const Text& s, char c = ' ');
Text TrimRight(const Text& s, char c = ' ');
Text Trim(const Text& s, char c = ' ');

// s cut to its first width characters or padded with blanks to exactly width (0..255).
Text FitWidth(const Text& s, int width);
// count copies of c (0..255).
Text Fill(char c, int count);
// s trimmed of blanks; when shorter than width, (width - length) div 2 copies of c on each
// side. Never cut: a trimmed s of width or more comes back unchanged.
Text Center(const Text& s, char c, int width);

// Decimal, "-" for negative numbers, no leading blanks or zeros.
Text IntToStr(std::int32_t number);

// The first character of s; NUL for an empty text.
char FirstChar(const Text& s);

// Word rule 1: words separated by runs of blank, tab and ";".
int WordCount(const Text& s);
// The n-th word by rule 1 (n from 1), with ";" in front when the character right before the
// word is ";". Empty when s has fewer than n words.
Text WordAt(const Text& s, int n);
Text FirstWord(const Text& s);

// The part of s from its first blank on, trimmed of blanks; all of s, trimmed, without one.
Text LastName(const Text& s);
// The first characters of the words, lower case but the first and the last upper case.
Text Initials(const Text& s);

// Word rule 2: the n-th word (n from 1) of s, words separated by runs of any character of
// separators. Empty when s has fewer than n words.
Text ExtractWord(const Text& s, int n, const Text& separators);

// text with every occurrence of search, in any letter case, replaced by replacement; each
// pass searches again from the start. A result longer than 255 characters is cut, and then
// *cut (when given) becomes true.
Text ReplaceAll(const Text& text, const Text& search, const Text& replacement, bool* cut = nullptr);

// The part of s before the first delimiter (any letter case); s loses that part and the
// delimiter. Without a delimiter the part is all of s and s becomes empty.
Text SplitAt(const Text& delimiter, Text& s);

// The next line of at most width characters from the front of s, broken after the last
// blank within the first width characters, else cut hard at width; s loses the part.
Text NextWrapPart(Text& s, int width);

// The same for the smaller text fields of the callers.
template <std::size_t Max>
    requires(Max != Text::kMax)
Text SplitAt(const Text& delimiter, FixedText<Max>& s) {
    Text whole(s);
    Text part = SplitAt(delimiter, whole);
    s = whole;
    return part;
}
template <std::size_t Max>
    requires(Max != Text::kMax)
Text NextWrapPart(FixedText<Max>& s, int width) {
    Text whole(s);
    Text part = NextWrapPart(whole, width);
    s = whole;
    return part;
}
