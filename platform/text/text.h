// The system's text: a length-prefixed string of at most Max bytes (code page 437).
//
// Every assignment and every result cuts at the end to the field's maximum, as the
// run-time library's string[N] does: a Text holds 255 characters, a FixedText<79> 79.
// Positions in the Pascal-style helpers below are 1-based, as in Pascal's own;
// operator[] is 0-based.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

template <std::size_t Max>
struct FixedText {
    static_assert(Max >= 1 && Max <= 255, "a text holds at most 255 characters");
    static constexpr std::size_t kMax = Max;

    std::uint8_t length = 0;
    char chars[Max];

    constexpr FixedText() : chars{} {}
    constexpr FixedText(const char* s) : chars{} { Assign(std::string_view(s)); }
    constexpr FixedText(std::string_view s) : chars{} { Assign(s); }
    template <std::size_t Other>
    constexpr FixedText(const FixedText<Other>& other) : chars{} { AssignText(other); }

    template <std::size_t Other>
    constexpr FixedText& operator=(const FixedText<Other>& other) {
        AssignText(other);
        return *this;
    }
    constexpr FixedText& operator=(std::string_view s) {
        Assign(s);
        return *this;
    }
    constexpr FixedText& operator=(const char* s) {
        Assign(std::string_view(s));
        return *this;
    }

    constexpr void Assign(std::string_view s) {
        // The source may overlap this text (s = Copy(s, ...)): move, do not copy.
        std::size_t n = std::min(s.size(), Max);
        if (n > 0) std::memmove(chars, s.data(), n);
        length = static_cast<std::uint8_t>(n);
    }

    // From another field: its own maximum bounds the copy as well, which lets the compiler
    // see that a small field is never read beyond its end.
    template <std::size_t Other>
    constexpr void AssignText(const FixedText<Other>& other) {
        std::size_t n = std::min<std::size_t>(other.length, std::min(Max, Other));
        if (n > 0) std::memmove(chars, other.chars, n);
        length = static_cast<std::uint8_t>(n);
    }

    constexpr std::size_t size() const { return length; }
    constexpr bool empty() const { return length == 0; }
    constexpr const char* data() const { return chars; }
    constexpr char* data() { return chars; }
    constexpr char& operator[](std::size_t i) { return chars[i]; }
    constexpr char operator[](std::size_t i) const { return chars[i]; }
    constexpr unsigned char Byte(std::size_t i) const { return static_cast<unsigned char>(chars[i]); }
    constexpr std::string_view View() const { return std::string_view(chars, length); }
    // A text reads as its characters wherever a string_view is taken.
    constexpr operator std::string_view() const { return View(); }
    std::string Str() const { return std::string(chars, length); }
    constexpr void Clear() { length = 0; }

    // Appends what fits; the rest is cut.
    constexpr FixedText& operator+=(std::string_view s) {
        std::size_t room = Max - length;
        std::size_t n = std::min(room, s.size());
        if (n > 0) std::memmove(chars + length, s.data(), n);
        length = static_cast<std::uint8_t>(length + n);
        return *this;
    }
    template <std::size_t Other>
    constexpr FixedText& operator+=(const FixedText<Other>& s) { return *this += s.View(); }
    constexpr FixedText& operator+=(const char* s) { return *this += std::string_view(s); }
    constexpr FixedText& operator+=(char c) { return *this += std::string_view(&c, 1); }

    // Sets the length, as assigning s[0] does; new characters are blanks.
    constexpr void Resize(std::size_t n) {
        n = std::min(n, Max);
        for (std::size_t i = length; i < n; ++i) chars[i] = ' ';
        length = static_cast<std::uint8_t>(n);
    }
};

using Text = FixedText<255>;
static_assert(sizeof(Text) == 256, "a text is one length byte and 255 characters");
static_assert(std::is_trivially_copyable_v<Text>);

// Concatenation: the result is a Text, cut at 255 characters.
template <std::size_t A, std::size_t B>
constexpr Text operator+(const FixedText<A>& a, const FixedText<B>& b) {
    Text r(a.View());
    r += b.View();
    return r;
}
template <std::size_t A>
constexpr Text operator+(const FixedText<A>& a, std::string_view b) {
    Text r(a.View());
    r += b;
    return r;
}
template <std::size_t A>
constexpr Text operator+(const FixedText<A>& a, const char* b) {
    return a + std::string_view(b);
}
template <std::size_t A>
constexpr Text operator+(const FixedText<A>& a, char b) {
    Text r(a.View());
    r += b;
    return r;
}
template <std::size_t B>
constexpr Text operator+(std::string_view a, const FixedText<B>& b) {
    Text r(a);
    r += b.View();
    return r;
}
template <std::size_t B>
constexpr Text operator+(const char* a, const FixedText<B>& b) {
    return std::string_view(a) + b;
}
template <std::size_t B>
constexpr Text operator+(char a, const FixedText<B>& b) {
    Text r(std::string_view(&a, 1));
    r += b.View();
    return r;
}

template <std::size_t A, std::size_t B>
constexpr bool operator==(const FixedText<A>& a, const FixedText<B>& b) {
    return a.View() == b.View();
}
template <std::size_t A>
constexpr bool operator==(const FixedText<A>& a, std::string_view b) {
    return a.View() == b;
}
template <std::size_t A>
constexpr bool operator==(const FixedText<A>& a, const char* b) {
    return a.View() == std::string_view(b);
}

// Pascal's Copy: count characters from 1-based index; out-of-range parts give less.
template <std::size_t A>
constexpr Text Copy(const FixedText<A>& s, int index, int count) {
    if (index < 1) index = 1;
    if (count <= 0 || index > static_cast<int>(s.size())) return Text();
    std::size_t start = static_cast<std::size_t>(index - 1);
    std::size_t n = std::min(static_cast<std::size_t>(count), s.size() - start);
    return Text(std::string_view(s.data() + start, n));
}

// Pascal's Pos: the 1-based position of the first occurrence of sub in s, 0 for none.
// An empty sub is never found.
template <std::size_t A>
constexpr int Pos(std::string_view sub, const FixedText<A>& s) {
    if (sub.empty()) return 0;
    std::size_t p = s.View().find(sub);
    return p == std::string_view::npos ? 0 : static_cast<int>(p) + 1;
}
template <std::size_t A, std::size_t B>
constexpr int Pos(const FixedText<B>& sub, const FixedText<A>& s) {
    return Pos(sub.View(), s);
}
template <std::size_t A>
constexpr int Pos(char c, const FixedText<A>& s) {
    return Pos(std::string_view(&c, 1), s);
}

// Pascal's Delete: removes count characters from 1-based index.
template <std::size_t A>
constexpr void Delete(FixedText<A>& s, int index, int count) {
    if (index < 1 || count <= 0 || index > static_cast<int>(s.size())) return;
    std::size_t start = static_cast<std::size_t>(index - 1);
    std::size_t n = std::min(static_cast<std::size_t>(count), s.size() - start);
    std::memmove(s.chars + start, s.chars + start + n, s.size() - start - n);
    s.length = static_cast<std::uint8_t>(s.size() - n);
}

// Pascal's Insert: puts sub before 1-based index (at the end when index is past it);
// what grows beyond the maximum is cut at the end.
template <std::size_t A>
constexpr void Insert(std::string_view sub, FixedText<A>& s, int index) {
    if (index < 1) index = 1;
    std::size_t at = std::min(static_cast<std::size_t>(index - 1), s.size());
    Text tail(std::string_view(s.data() + at, s.size() - at));
    s.length = static_cast<std::uint8_t>(at);
    s += sub;
    s += tail.View();
}
template <std::size_t A, std::size_t B>
constexpr void Insert(const FixedText<B>& sub, FixedText<A>& s, int index) {
    Insert(sub.View(), s, index);
}

// The upper case of one character: a..z become A..Z and every other byte stays, the one
// folding that names, keys and the texts' upper-casing share.
constexpr char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
