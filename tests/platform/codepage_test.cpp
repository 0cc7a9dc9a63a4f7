// Code page 437 and UTF-8, at both ends of the table.
#include "platform/text/codepage.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

std::string Utf8Of(char32_t c) {
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

TEST(CodePageTest, TheTableGivesThePcGlyphs) {
    struct Case {
        unsigned char byte;
        char32_t code_point;
    };
    const Case cases[] = {
        {0x00, U' '},    {0x01, U'☺'}, {0x02, U'☻'}, {0x07, U'•'}, {0x0A, U'◙'}, {0x0D, U'♪'},
        {0x10, U'►'},    {0x11, U'◄'}, {0x14, U'¶'}, {0x15, U'§'}, {0x18, U'↑'}, {0x19, U'↓'},
        {0x1A, U'→'},    {0x1B, U'←'}, {0x1E, U'▲'}, {0x1F, U'▼'}, {0x20, U' '}, {0x41, U'A'},
        {0x7E, U'~'},    {0x7F, U'⌂'}, {0x80, U'Ç'}, {0x81, U'ü'}, {0x82, U'é'}, {0x96, U'û'},
        {0x9E, U'₧'},    {0xB0, U'░'}, {0xB3, U'│'}, {0xBA, U'║'}, {0xC4, U'─'}, {0xC9, U'╔'},
        {0xCD, U'═'},    {0xDB, U'█'}, {0xE1, U'ß'}, {0xE3, U'π'}, {0xF9, U'∙'}, {0xFA, U'·'},
        {0xFE, U'■'},    {0xFF, U'\u00A0'},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(kCp437ToUnicode[c.byte], c.code_point) << "byte " << int(c.byte);
        EXPECT_EQ(Cp437ToUtf8(std::string(1, static_cast<char>(c.byte))), Utf8Of(c.code_point)) << int(c.byte);
    }
}

TEST(CodePageTest, EveryByteComesBackThroughUtf8) {
    std::set<char32_t> seen;
    for (int byte = 0; byte < 256; ++byte) {
        seen.insert(kCp437ToUnicode[byte]);
        if (byte == 0 || (byte >= 0x20 && byte < 0x7F)) continue;
        std::string glyph = Cp437ToUtf8(std::string(1, static_cast<char>(byte)));
        EXPECT_EQ(Utf8ToCp437(glyph), std::string(1, static_cast<char>(byte))) << "byte " << byte;
        EXPECT_EQ(UnicodeToCp437(kCp437ToUnicode[byte]), byte) << "byte " << byte;
    }
    // Every byte has a glyph of its own but 00h, which shows as the blank of 20h.
    EXPECT_EQ(seen.size(), 255u);
    EXPECT_EQ(UnicodeToCp437(U' '), 0x20);
}

TEST(CodePageTest, Utf8InputBecomesCodePageBytes) {
    struct Case {
        std::string utf8;
        std::string cp437;
    };
    const Case cases[] = {
        {"plain ASCII\t\r\n", "plain ASCII\t\r\n"},  // ASCII and its controls map to themselves
        {std::string("a\0b", 3), std::string("a\0b", 3)},
        {"Caf\xC3\xA9 \xE2\x96\xA0", "Caf\x82 \xFE"},  // é and ■
        {"\xE2\x94\x8C\xE2\x94\x80\xE2\x94\x90", "\xDA\xC4\xBF"},  // ┌─┐
        {"\xE2\x82\xAC", "?"},          // € has no place in the code page
        {"\xF0\x9F\x98\x80!", "?!"},    // nor has an emoji
        {"\xC3", "?"},                  // cut short at the end
        {"\xC3(", "?("},                // a lead byte without its continuation
        {"\xE2\x96" "x", "?x"},
        {"\x80x", "?x"},                // a lone continuation byte
        {"\xC0\xAF", "??"},             // an overlong form is no character
        {"\xED\xA0\x80", "?"},          // nor is a surrogate
        {"\xFF\xFE", "??"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utf8ToCp437(c.utf8), c.cp437) << c.utf8;
    }
}

}  // namespace
