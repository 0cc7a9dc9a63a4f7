#include "quilo-edit/charset.h"

#include <cstdint>

#include "platform/codepage.h"
#include "platform/host.h"

namespace {

// The closest code page 437 letter for U+00C0..U+00FF, where code page 437 has no form.
constexpr std::string_view kLatin1Letters = "AAAAAAACEEEEIIIIDNOOOOOxOUUUUY?saaaaaaaceeeeiiiidnooooo/ouuuuy?y";
// The same for Latin Extended-A, U+0100..U+017F.
constexpr std::string_view kLatinExtendedLetters =
    "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIiIiJjKkkLlLlLlLlLlNnNnNnnNnOoOoOoOoRrRrRrSsSsSsSs"
    "TtTtTtUuUuUuUuUuUuWwYyYZzZzZzs";
// The index is the code point less the block's start, so a table of another length would give
// wrong letters or be read past its end.
static_assert(kLatin1Letters.size() == 0x40);
static_assert(kLatinExtendedLetters.size() == 0x80);

char ClosestLetter(char32_t code_point) {
    // U+00D5 gives index 0x15, the letter 'O'.
    if (code_point >= 0xC0 && code_point <= 0xFF) return kLatin1Letters[code_point - 0xC0];
    if (code_point >= 0x100 && code_point <= 0x17F) return kLatinExtendedLetters[code_point - 0x100];
    switch (code_point) {
        case 0x2018: case 0x2019: case 0x201A: case 0x2032: return '\'';
        case 0x201C: case 0x201D: case 0x201E: case 0x2033: return '"';
        case 0x2010: case 0x2011: case 0x2012: case 0x2013: case 0x2014: case 0x2212: return '-';
        case 0x2026: return '.';
        case 0x00A0: return ' ';
        default: return '?';
    }
}

void AppendCp437(std::string& out, char32_t code_point, long& approximated) {
    if (code_point < 0x80) {
        out.push_back(static_cast<char>(code_point));
        return;
    }
    // The glyphs of the control range (01h is a face) would read back as controls: no form.
    const unsigned char byte = UnicodeToCp437(code_point);
    if (byte != '?' && byte >= 0x80) {
        out.push_back(static_cast<char>(byte));
        return;
    }
    // One byte goes out per code point, and it counts as approximated even when a close letter was
    // found.
    out.push_back(ClosestLetter(code_point));
    ++approximated;
}

// Makes spellings compare equal: "iso-8859-1" and "ISO_8859-1" both become "ISO88591".
std::string Folded(std::string_view name) {
    std::string folded;
    for (char c : name)
        if (c != '-' && c != '_') folded.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
    return folded;
}

}  // namespace

// An unknown name leaves charset untouched; LocaleCharset relies on this to keep its UTF-8
// default.
bool CharsetNamed(std::string_view name, Charset& charset) {
    const std::string folded = Folded(name);
    if (folded == "UTF8") charset = Charset::kUtf8;
    else if (folded == "LATIN1" || folded == "ISO88591") charset = Charset::kLatin1;
    else if (folded == "CP437" || folded == "437" || folded == "IBM437") charset = Charset::kCp437;
    else return false;
    return true;
}

Charset LocaleCharset() {
    std::string locale = GetEnvironment("LC_ALL");
    // The first non-empty variable decides alone: LC_ALL=C gives UTF-8 whatever LANG names.
    if (locale.empty()) locale = GetEnvironment("LC_CTYPE");
    if (locale.empty()) locale = GetEnvironment("LANG");
    const std::size_t dot = locale.find('.');
    Charset charset = Charset::kUtf8;
    if (dot != std::string::npos) {
        std::string codeset = locale.substr(dot + 1);
        // Drops a modifier, so "ISO-8859-1@euro" is looked up as "ISO-8859-1"; without '@' the
        // whole codeset stays.
        codeset = codeset.substr(0, codeset.find('@'));
        CharsetNamed(codeset, charset);
    }
    return charset;
}

std::string ToCp437(std::string_view text, Charset charset, long& approximated) {
    if (charset == Charset::kCp437) return std::string(text);
    std::string out;
    out.reserve(text.size());
    if (charset == Charset::kLatin1) {
        // Without the unsigned step, a signed char of 0x80 or more would become a huge code point.
        for (char c : text) AppendCp437(out, static_cast<unsigned char>(c), approximated);
        return out;
    }
    for (std::size_t at = 0; at < text.size();) {
        char32_t code_point = 0;
        // The loop has no step of its own: it ends only because DecodeUtf8 moves at, which it must
        // do on malformed bytes too.
        if (DecodeUtf8(text, at, code_point)) {
            AppendCp437(out, code_point, approximated);
        } else {
            out.push_back('?');
            ++approximated;
        }
    }
    return out;
}

std::string FromCp437(std::string_view cp437, Charset charset, long& approximated) {
    if (charset == Charset::kCp437) return std::string(cp437);
    std::string out;
    out.reserve(cp437.size());
    for (char c : cp437) {
        const unsigned char byte = static_cast<unsigned char>(c);
        // Bytes below 0x80 stay as they are, controls included, matching AppendCp437.
        const char32_t code_point = byte < 0x80 ? byte : kCp437ToUnicode[byte];
        if (charset == Charset::kUtf8) {
            AppendUtf8(out, code_point);
        } else if (code_point <= 0xFF) {
            out.push_back(static_cast<char>(code_point));
        } else {
            out.push_back('?');
            ++approximated;
        }
    }
    return out;
}
