// Code page 437 and Unicode: one table, both directions.
#include "platform/text/codepage.h"

#include <algorithm>
#include <array>
#include <utility>

// 00h shows as a blank, as on the PC screen.
// Declared extern in the header, so this constant table has one definition for the program.
constexpr char32_t kCp437ToUnicode[256] = {
    // 00h..1Fh: the glyphs the PC shows for the control range.
    U' ', U'☺', U'☻', U'♥', U'♦', U'♣', U'♠', U'•', U'◘', U'○', U'◙', U'♂', U'♀', U'♪', U'♫', U'☼',
    U'►', U'◄', U'↕', U'‼', U'¶', U'§', U'▬', U'↨', U'↑', U'↓', U'→', U'←', U'∟', U'↔', U'▲', U'▼',
    // 20h..7Fh: ASCII, with the house at 7Fh.
    U' ', U'!', U'"', U'#', U'$', U'%', U'&', U'\'', U'(', U')', U'*', U'+', U',', U'-', U'.', U'/',
    U'0', U'1', U'2', U'3', U'4', U'5', U'6', U'7', U'8', U'9', U':', U';', U'<', U'=', U'>', U'?',
    U'@', U'A', U'B', U'C', U'D', U'E', U'F', U'G', U'H', U'I', U'J', U'K', U'L', U'M', U'N', U'O',
    U'P', U'Q', U'R', U'S', U'T', U'U', U'V', U'W', U'X', U'Y', U'Z', U'[', U'\\', U']', U'^', U'_',
    U'`', U'a', U'b', U'c', U'd', U'e', U'f', U'g', U'h', U'i', U'j', U'k', U'l', U'm', U'n', U'o',
    U'p', U'q', U'r', U's', U't', U'u', U'v', U'w', U'x', U'y', U'z', U'{', U'|', U'}', U'~', U'⌂',
    // 80h..FFh: letters, box drawing, Greek and mathematics; FFh is the no-break space.
    U'Ç', U'ü', U'é', U'â', U'ä', U'à', U'å', U'ç', U'ê', U'ë', U'è', U'ï', U'î', U'ì', U'Ä', U'Å',
    U'É', U'æ', U'Æ', U'ô', U'ö', U'ò', U'û', U'ù', U'ÿ', U'Ö', U'Ü', U'¢', U'£', U'¥', U'₧', U'ƒ',
    U'á', U'í', U'ó', U'ú', U'ñ', U'Ñ', U'ª', U'º', U'¿', U'⌐', U'¬', U'½', U'¼', U'¡', U'«', U'»',
    U'░', U'▒', U'▓', U'│', U'┤', U'╡', U'╢', U'╖', U'╕', U'╣', U'║', U'╗', U'╝', U'╜', U'╛', U'┐',
    U'└', U'┴', U'┬', U'├', U'─', U'┼', U'╞', U'╟', U'╚', U'╔', U'╩', U'╦', U'╠', U'═', U'╬', U'╧',
    U'╨', U'╤', U'╥', U'╙', U'╘', U'╒', U'╓', U'╫', U'╪', U'┘', U'┌', U'█', U'▄', U'▌', U'▐', U'▀',
    U'α', U'ß', U'Γ', U'π', U'Σ', U'σ', U'µ', U'τ', U'Φ', U'Θ', U'Ω', U'δ', U'∞', U'φ', U'ε', U'∩',
    U'≡', U'±', U'≥', U'≤', U'⌠', U'⌡', U'÷', U'≈', U'°', U'∙', U'·', U'√', U'ⁿ', U'²', U'■', U'\u00A0',
};


namespace {

struct ReverseEntry {
    char32_t code_point;
    unsigned char byte;
};

// Code points above ASCII, sorted, with the byte of each. The blank of 00h is left out, so a
// blank stays 20h; ASCII maps to itself and needs no entry.
constexpr std::array<ReverseEntry, 160> MakeReverse() {
    std::array<ReverseEntry, 160> entries{};
    std::size_t n = 0;
    for (int byte = 1; byte < 32; ++byte) entries[n++] = {kCp437ToUnicode[byte], static_cast<unsigned char>(byte)};
    for (int byte = 127; byte < 256; ++byte) entries[n++] = {kCp437ToUnicode[byte], static_cast<unsigned char>(byte)};
    std::sort(entries.begin(), entries.begin() + n,
              [](const ReverseEntry& a, const ReverseEntry& b) { return a.code_point < b.code_point; });
    return entries;
}
constexpr std::size_t kReverseCount = 160;  // 01h..1Fh and 7Fh..FFh
constexpr auto kUnicodeToCp437 = MakeReverse();

}  // namespace

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

unsigned char UnicodeToCp437(char32_t code_point) {
    if (code_point < 0x80) return static_cast<unsigned char>(code_point);
    const ReverseEntry* begin = kUnicodeToCp437.data();
    const ReverseEntry* end = begin + kReverseCount;
    const ReverseEntry* found = std::lower_bound(
        begin, end, code_point, [](const ReverseEntry& entry, char32_t c) { return entry.code_point < c; });
    if (found != end && found->code_point == code_point) return found->byte;
    return '?';
}

std::string Cp437ToUtf8(std::string_view cp437) {
    std::string out;
    out.reserve(cp437.size());
    for (char c : cp437) AppendUtf8(out, kCp437ToUnicode[static_cast<unsigned char>(c)]);
    return out;
}

bool Utf8CharacterToUnicode(unsigned char lead, Utf8Continuation continuation, void* context,
                            char32_t& code_point) {
    if (lead < 0x80) {
        code_point = lead;
        return true;
    }
    int length = 0;
    char32_t c = 0;
    char32_t smallest = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, c = lead & 0x1F, smallest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, c = lead & 0x0F, smallest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, c = lead & 0x07, smallest = 0x10000;
    } else {
        return false;
    }
    // A broken sequence is one character for its lead byte and the continuation bytes
    // taken; the byte that broke it starts what comes next.
    for (int taken = 1; taken < length; ++taken) {
        int next = continuation(context);
        if (next < 0) return false;
        c = (c << 6) | static_cast<char32_t>(next & 0x3F);
    }
    if (c < smallest || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
    code_point = c;
    return true;
}

unsigned char Utf8CharacterToCp437(unsigned char lead, Utf8Continuation continuation,
                                   void* context) {
    char32_t c = 0;
    return Utf8CharacterToUnicode(lead, continuation, context, c) ? UnicodeToCp437(c) : '?';
}

namespace {

struct Utf8Text {
    std::string_view bytes;
    std::size_t position = 0;
};

int TextContinuation(void* context) {
    auto* text = static_cast<Utf8Text*>(context);
    if (text->position >= text->bytes.size()) return -1;
    auto byte = static_cast<unsigned char>(text->bytes[text->position]);
    if ((byte & 0xC0) != 0x80) return -1;
    ++text->position;
    return byte;
}

}  // namespace

bool DecodeUtf8(std::string_view utf8, std::size_t& at, char32_t& code_point) {
    Utf8Text text{utf8, at + 1};
    const bool decoded =
        Utf8CharacterToUnicode(static_cast<unsigned char>(utf8[at]), TextContinuation, &text, code_point);
    at = text.position;
    return decoded;
}

std::string Utf8ToCp437(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    Utf8Text text{utf8};
    while (text.position < utf8.size()) {
        auto lead = static_cast<unsigned char>(utf8[text.position++]);
        out += static_cast<char>(Utf8CharacterToCp437(lead, TextContinuation, &text));
    }
    return out;
}
