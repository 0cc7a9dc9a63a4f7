/*
 * Moves text between a reply's charset and code page 437, and settles which charset that is. Names
 * are compared in a folded form, so spelling variants meet in one test. Going in, the text is
 * converted whole; coming out, it passes through UTF-8 and then character by character, which lets
 * the caller learn what was approximated.
 */
#include "quilo-edit/charset.h"

#include <algorithm>

#include "platform/process/host.h"
#include "platform/text/charset_conversion.h"
#include "platform/text/codepage.h"

namespace {

// Drops "-" and "_" and raises ASCII letters only, whatever the locale: "iso_8859-1" becomes
// "ISO88591".
std::string Folded(std::string_view name) {
    std::string folded;
    for (char c : name)
        if (c != '-' && c != '_') folded.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
    return folded;
}

bool IsUtf8(const std::string& charset) { return Folded(charset) == "UTF8"; }

// Code page 437 as the screen shows it, in UTF-8: TAB stays a TAB.
std::string GlyphsInUtf8(std::string_view cp437) {
    std::string utf8;
    for (char c : cp437) {
        const unsigned char byte = static_cast<unsigned char>(c);
        // Printable ASCII and TAB map to themselves; the rest, 7Fh included, goes through the
        // glyph table.
        AppendUtf8(utf8, byte >= 0x20 && byte < 0x7F ? byte : byte == '\t' ? U'\t' : kCp437ToUnicode[byte]);
    }
    return utf8;
}

}  // namespace

// On false, charset keeps its old value; LocaleCharset relies on this for its UTF-8 default.
bool CharsetNamed(std::string_view name, std::string& charset) {
    const std::string folded = Folded(name);
    if (folded == "UTF8") charset = "UTF-8";
    else if (folded == "LATIN1" || folded == "ISO88591" || folded == "L1") charset = "ISO-8859-1";
    else if (folded == "CP437" || folded == "437" || folded == "IBM437") charset = "CP437";
    else if (!name.empty() && CharsetKnown(std::string(name))) charset = std::string(name);
    else return false;
    return true;
}

std::string LocaleCharset() {
    std::string locale = GetEnvironment("LC_ALL");
    if (locale.empty()) locale = GetEnvironment("LC_CTYPE");
    if (locale.empty()) locale = GetEnvironment("LANG");
    const std::size_t dot = locale.find('.');
    std::string charset = "UTF-8";
    if (dot != std::string::npos) {
        std::string codeset = locale.substr(dot + 1);
        // "de_DE.ISO-8859-1@euro" gives "ISO-8859-1"; without "@" the whole rest is taken.
        CharsetNamed(codeset.substr(0, codeset.find('@')), charset);
    }
    return charset;
}

std::string ToCp437(std::string_view text, const std::string& charset) {
    std::string cp437;
    long approximated = 0;
    if (Folded(charset) == "CP437") cp437 = std::string(text);
    else if (!ConvertCharset(text, charset, "CP437", cp437, approximated)) cp437 = std::string(text.size(), '?');
    // Done after both branches, since text already in CP437 can hold 1Ah too.
    std::replace(cp437.begin(), cp437.end(), '\x1A', '?');
    return cp437;
}

std::string FromCp437(std::string_view cp437, const std::string& charset, std::vector<std::string>& approximated) {
    if (Folded(charset) == "CP437") return std::string(cp437);
    const std::string utf8 = GlyphsInUtf8(cp437);
    if (IsUtf8(charset)) return utf8;
    std::string out;
    // Character by character, so that each one the charset lacks can be named.
    for (std::size_t at = 0; at < utf8.size();) {
        const std::size_t start = at;
        char32_t code_point = 0;
        DecodeUtf8(utf8, at, code_point);
        const std::string character = utf8.substr(start, at - start);
        std::string converted;
        long count = 0;
        // A failed conversion counts as one approximation, so the character is still reported.
        if (!ConvertCharset(character, "UTF-8", charset, converted, count)) converted = "?", count = 1;
        if (count > 0 && std::find(approximated.begin(), approximated.end(), character) == approximated.end())
            approximated.push_back(character);
        out += converted;
    }
    return out;
}
