// The charsets of a reply: the pop-up's code page 437 into the reply's charset, with each
// character that charset lacks named once, and the reply into code page 437 for the pop-up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quilo-edit/charset.h"

namespace {

struct IntoReply {
    std::string charset;
    std::string cp437;
    std::string reply;                      // in the charset
    std::vector<std::string> approximated;  // UTF-8
};

TEST(Charset, ThePopupsTextReachesTheReplyInItsCharset) {
    const std::vector<IntoReply> cases = {
        // Grüße from a code page 437 collection, in each charset's own bytes
        {"UTF-8", "Gr\x81\xE1" "e \x9C" "5", "Gr\xC3\xBC\xC3\x9F" "e \xC2\xA3" "5", {}},
        {"ISO-8859-1", "Gr\x81\xE1" "e \x9C" "5", "Gr\xFC\xDF" "e \xA3" "5", {}},
        {"CP437", "Gr\x81\xE1" "e \xC4\x14", "Gr\x81\xE1" "e \xC4\x14", {}},
        // the look-alike N (14h) is the glyph the screen shows, never a control; TAB stays
        {"UTF-8", "\x14\t\x7F", "\xC2\xB6\t\xE2\x8C\x82", {}},
        // a box line and pi have no Latin-1 form: the closest one or "?", each named once
        {"ISO-8859-1", "\xC4\xC4 \xE3 \x84", "-- ? \xE4", {"\xE2\x94\x80", "\xCF\x80"}},
        // Latin-9 has the euro sign's place for another letter: iconv knows every charset
        {"ISO-8859-15", "\x84\xE1", "\xE4\xDF", {}},
    };
    for (const IntoReply& c : cases) {
        SCOPED_TRACE(c.charset + ": " + c.cp437);
        std::vector<std::string> approximated;
        EXPECT_EQ(FromCp437(c.cp437, c.charset, approximated), c.reply);
        EXPECT_EQ(approximated, c.approximated);
    }
}

// Each character of code page 437's upper half, C-cedilla at 80h to the no-break space at FFh,
// has its own form in UTF-8 and comes back as the byte it was.
TEST(Charset, EveryCharacterOfTheUpperHalfGoesThroughUtf8AndBack) {
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
        SCOPED_TRACE(byte);
        const std::string cp437(1, static_cast<char>(byte));
        std::vector<std::string> approximated;
        const std::string utf8 = FromCp437(cp437, "UTF-8", approximated);
        EXPECT_GE(utf8.size(), 2u);
        EXPECT_EQ(ToCp437(utf8, "UTF-8"), cp437);
        EXPECT_TRUE(approximated.empty());
    }
    EXPECT_EQ(ToCp437("\xC3\x87" "a", "UTF-8"), "\x80" "a");
    EXPECT_EQ(ToCp437("\xC7" "a", "ISO-8859-1"), "\x80" "a");
}

struct ForThePopup {
    std::string charset;
    std::string reply;
    std::string cp437;
};

TEST(Charset, TheReplyReachesThePopupInCodePage437) {
    const std::vector<ForThePopup> cases = {
        {"UTF-8", "Gr\xC3\xBC\xC3\x9F" "e, 5 \xE2\x82\xAC \xE2\x80\x94 \xE6\x97\xA5", "Gr\x81\xE1" "e, 5 EUR -- ?"},
        {"ISO-8859-1", "Gr\xFC\xDF" "e\t\xE9", "Gr\x81\xE1" "e\t\x82"},
        // an end-of-file mark would end the pop-up's reading of the message
        {"CP437", "a\x1A" "b\x84", "a?b\x84"},
        {"UTF-8", "a\x1A" "b", "a?b"},
    };
    for (const ForThePopup& c : cases) {
        SCOPED_TRACE(c.charset + ": " + c.reply);
        EXPECT_EQ(ToCp437(c.reply, c.charset), c.cp437);
    }
}

TEST(Charset, NamesAndTheLocale) {
    struct Named {
        const char* name;
        bool known;
        std::string charset;
    };
    for (const Named& c : std::vector<Named>{{"utf-8", true, "UTF-8"},
                                              {"UTF8", true, "UTF-8"},
                                              {"Latin-1", true, "ISO-8859-1"},
                                              {"LATIN1", true, "ISO-8859-1"},
                                              {"iso-8859-1", true, "ISO-8859-1"},
                                              {"cp437", true, "CP437"},
                                              {"IBM437", true, "CP437"},
                                              {"koi8-r", true, "koi8-r"},
                                              {"no-such-charset", false, "unchanged"},
                                              {"", false, "unchanged"}}) {
        SCOPED_TRACE(c.name);
        std::string charset = "unchanged";
        EXPECT_EQ(CharsetNamed(c.name, charset), c.known);
        EXPECT_EQ(charset, c.charset);
    }
}

}  // namespace
