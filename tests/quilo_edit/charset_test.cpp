// The charsets of a reply file to code page 437 and back: text that code page 437 holds
// comes back byte for byte, and every other character is approximated and counted.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quilo-edit/charset.h"

namespace {

struct RoundTrip {
    Charset charset;
    std::string text;   // in the charset
    std::string cp437;  // the same in code page 437
};

TEST(Charset, TextThatCodePage437HoldsComesBackByteForByte) {
    const std::vector<RoundTrip> cases = {
        {Charset::kUtf8, "Gr\xC3\xBC\xC3\x9F" "e, \xC3\xA9t\xC3\xA9 \xC2\xA3" "5 \xE2\x96\x91\xE2\x94\x80 \xCF\x80\t.", "Gr\x81\xE1" "e, \x82t\x82 \x9C" "5 \xB0\xC4 \xE3\t."},
        {Charset::kLatin1, "Gr\xFC\xDF" "e, \xE9t\xE9 \xA3" "5\t.", "Gr\x81\xE1" "e, \x82t\x82 \x9C" "5\t."},
        {Charset::kCp437, "\xB0\xC4\x01\x84", "\xB0\xC4\x01\x84"},
    };
    for (const RoundTrip& c : cases) {
        SCOPED_TRACE(c.text);
        long approximated = 0;
        EXPECT_EQ(ToCp437(c.text, c.charset, approximated), c.cp437);
        EXPECT_EQ(FromCp437(c.cp437, c.charset, approximated), c.text);
        EXPECT_EQ(approximated, 0);
    }
}

struct Approximation {
    Charset charset;
    std::string text;
    std::string cp437;
    long count;
};

TEST(Charset, CharactersWithoutAFormBecomeTheirClosestLetterAndAreCounted) {
    const std::vector<Approximation> cases = {
        // a with macron, OE, z with caron, the curly quotes, the euro sign, a broken sequence
        {Charset::kUtf8, "\xC4\x81\xC5\x92\xC5\xBE \xE2\x80\x9Cx\xE2\x80\x9D \xE2\x82\xAC \xC3", "aOz \"x\" ? ?", 7},
        // a face of the control range reads back as a control, so it has no form either
        {Charset::kUtf8, "\xE2\x98\xBA", "?", 1},
        // Latin-1's A with grave, O with stroke and thorn
        {Charset::kLatin1, "\xC0\xD8\xDE", "AO?", 3},
    };
    for (const Approximation& c : cases) {
        SCOPED_TRACE(c.text);
        long approximated = 0;
        EXPECT_EQ(ToCp437(c.text, c.charset, approximated), c.cp437);
        EXPECT_EQ(approximated, c.count);
    }
    // Into Latin-1, a box line has no form.
    long approximated = 0;
    EXPECT_EQ(FromCp437("\xC4" "a\x84", Charset::kLatin1, approximated), "?a\xE4");
    EXPECT_EQ(approximated, 1);
}

TEST(Charset, NamesAndTheLocale) {
    struct Named {
        const char* name;
        bool known;
        Charset charset;
    };
    for (const Named& c : std::vector<Named>{{"utf-8", true, Charset::kUtf8},
                                              {"LATIN1", true, Charset::kLatin1},
                                              {"iso-8859-1", true, Charset::kLatin1},
                                              {"cp437", true, Charset::kCp437},
                                              {"koi8-r", false, Charset::kUtf8}}) {
        SCOPED_TRACE(c.name);
        Charset charset = Charset::kUtf8;
        EXPECT_EQ(CharsetNamed(c.name, charset), c.known);
        EXPECT_EQ(charset, c.charset);
    }
}

}  // namespace
