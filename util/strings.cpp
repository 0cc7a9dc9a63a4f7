#include "util/strings.h"

#include <array>
#include <string_view>

namespace {

bool IsWordSeparator(char c) { return c == ' ' || c == '\t' || c == ';'; }

bool IsInSet(char c, const Text& set) {
    for (std::size_t i = 0; i < set.size(); ++i) {
        if (set[i] == c) return true;
    }
    return false;
}

char LowerChar(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

int ClampWidth(int width) { return width < 0 ? 0 : (width > 255 ? 255 : width); }

}  // namespace

Text UpperCase(const Text& s) {
    Text result(s);
    for (std::size_t i = 0; i < result.size(); ++i) {
        result[i] = UpperAscii(result[i]);
    }
    return result;
}

Text LowerCase(const Text& s) {
    Text result(s);
    for (std::size_t i = 0; i < result.size(); ++i) {
        result[i] = LowerChar(result[i]);
    }
    return result;
}

Text TrimLeft(const Text& s, char c) {
    std::size_t start = 0;
    while (start < s.size() && s[start] == c) ++start;
    return Text(s.View().substr(start));
}

Text TrimRight(const Text& s, char c) {
    std::size_t end = s.size();
    while (end > 0 && s[end - 1] == c) --end;
    return Text(s.View().substr(0, end));
}

Text Trim(const Text& s, char c) { return TrimRight(TrimLeft(s, c), c); }

Text FitWidth(const Text& s, int width) {
    Text result(s);
    result.Resize(static_cast<std::size_t>(ClampWidth(width)));  // cuts, or pads with blanks
    return result;
}

Text Fill(char c, int count) {
    Text result;
    for (int i = 0; i < ClampWidth(count); ++i) result += c;
    return result;
}

Text Center(const Text& s, char c, int width) {
    Text trimmed = Trim(s, ' ');
    int length = static_cast<int>(trimmed.size());
    if (length >= width) return trimmed;
    Text side = Fill(c, (width - length) / 2);
    return side + trimmed + side;
}

Text IntToStr(std::int32_t number) {
    char digits[12];
    int count = 0;
    std::int64_t rest = number < 0 ? -static_cast<std::int64_t>(number) : number;
    do {
        digits[count++] = static_cast<char>('0' + rest % 10);
        rest /= 10;
    } while (rest > 0);
    Text result;
    if (number < 0) result += '-';
    while (count > 0) result += digits[--count];
    return result;
}

char FirstChar(const Text& s) { return s.empty() ? '\0' : s[0]; }

int WordCount(const Text& s) {
    int count = 0;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && IsWordSeparator(s[i])) ++i;
        if (i < s.size()) ++count;
        while (i < s.size() && !IsWordSeparator(s[i])) ++i;
    }
    return count;
}

// One walk through s; the word is taken with a ";" in front when a ";" stands right before
// it, so that a caller sees that the word followed a semicolon.
Text WordAt(const Text& s, int n) {
    int count = 0;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && IsWordSeparator(s[i])) ++i;
        if (i >= s.size()) break;
        ++count;
        if (count == n) {
            Text word;
            if (i > 0 && s[i - 1] == ';') word += ';';
            while (i < s.size() && !IsWordSeparator(s[i])) word += s[i++];
            return word;
        }
        while (i < s.size() && !IsWordSeparator(s[i])) ++i;
    }
    return Text();
}

Text FirstWord(const Text& s) { return WordAt(s, 1); }

// From the first blank on, so a name with a blank in front comes back whole.
Text LastName(const Text& s) {
    int blank = Pos(' ', s);
    if (blank == 0) return Trim(s, ' ');
    return Trim(Copy(s, blank, 255), ' ');
}

// Only the first and the last initial are capitals: a middle word such as a lower-case
// family prefix stays lower case. A word after a ";" gives ";".
Text Initials(const Text& s) {
    Text result;
    int words = WordCount(s);
    for (int i = 1; i <= words; ++i) result += FirstChar(WordAt(s, i));
    result = LowerCase(result);
    if (!result.empty()) {
        result[0] = UpperAscii(result[0]);
        result[result.size() - 1] = UpperAscii(result[result.size() - 1]);
    }
    return result;
}

Text ExtractWord(const Text& s, int n, const Text& separators) {
    int count = 0;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && IsInSet(s[i], separators)) ++i;
        if (i >= s.size()) break;
        std::size_t start = i;
        while (i < s.size() && !IsInSet(s[i], separators)) ++i;
        if (++count == n) return Text(s.View().substr(start, i - start));
    }
    return Text();
}

// Every pass searches from the start again, so an occurrence that a replacement forms with
// the text around it is replaced as well.
//
// A replacement that itself holds the search text (in any letter case) would be found again
// for ever. For such a replacement the inserted characters are marked, and an occurrence
// lying wholly inside marked characters is passed over; one that takes in at least one
// character of the text around the insertions is still replaced. Each replacement then
// uses up at least one unmarked character, so the passes end. Any other replacement is
// never marked and behaves exactly as the plain rule.
Text ReplaceAll(const Text& text, const Text& search, const Text& replacement, bool* cut) {
    Text result(text);
    if (search.empty()) return result;
    Text upper_search = UpperCase(search);
    bool mark_inserted = Pos(upper_search, UpperCase(replacement)) > 0;
    std::array<bool, Text::kMax> inserted{};
    std::size_t length = search.size();

    for (;;) {
        Text upper = UpperCase(result);
        std::size_t from = 0;
        std::size_t found = std::string_view::npos;
        while ((found = upper.View().find(upper_search.View(), from)) != std::string_view::npos) {
            bool wholly_inserted = mark_inserted;
            for (std::size_t i = found; wholly_inserted && i < found + length; ++i) {
                wholly_inserted = inserted[i];
            }
            if (!wholly_inserted) break;
            from = found + 1;
        }
        if (found == std::string_view::npos) return result;

        std::array<bool, Text::kMax> marks{};
        std::size_t next = 0;
        for (std::size_t i = 0; i < found; ++i) marks[next++] = inserted[i];
        for (std::size_t i = 0; i < replacement.size() && next < marks.size(); ++i) marks[next++] = true;
        for (std::size_t i = found + length; i < result.size() && next < marks.size(); ++i) {
            marks[next++] = inserted[i];
        }
        inserted = marks;

        Text head(result.View().substr(0, found));
        Text tail(result.View().substr(found + length));
        if (cut != nullptr && head.size() + replacement.size() + tail.size() > Text::kMax) *cut = true;
        result = head + replacement + tail;  // cut at 255
    }
}

Text SplitAt(const Text& delimiter, Text& s) {
    int position = Pos(UpperCase(delimiter), UpperCase(s));
    if (position == 0) {
        Text part(s);
        s.Clear();
        return part;
    }
    Text part = Copy(s, 1, position - 1);
    Delete(s, 1, position - 1 + static_cast<int>(delimiter.size()));
    return part;
}

// Only positions 1..width are looked at: a blank that stands exactly at width + 1 is not
// seen, so the line breaks at an earlier blank (or hard at width) and the next part begins
// with that blank.
//
// A width below 1 would take nothing and never empty s; it takes all of s as one part, as
// any width of 255 or more does.
Text NextWrapPart(Text& s, int width) {
    Text part;
    if (width < 1 || static_cast<int>(s.size()) <= width) {
        part = s;
        s.Clear();
        return part;
    }
    int cut = width;
    for (int position = width; position >= 1; --position) {
        if (s[static_cast<std::size_t>(position - 1)] == ' ') {
            cut = position;
            break;
        }
    }
    part = Copy(s, 1, cut);
    Delete(s, 1, cut);
    return part;
}
