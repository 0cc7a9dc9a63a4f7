// G: taglines taken from the message, the line rule in the test process and the command by
// key scripts.
#include <gtest/gtest.h>

#include "picker/take_tagline.h"
#include "tests/picker/golden_screen.h"
#include "tests/picker/picker_run.h"

namespace {

TEST(TaglineOfMessageLineTest, QuotedAndOwnTaglineLines) {
    struct Case {
        const char* line;
        const char* marker;
        const char* tagline;  // nullptr: no tagline
    };
    const Case cases[] = {
        // The message's own lines that begin with dots are the writer's words, not taglines.
        {"... A saying of my own", ".!.", nullptr},
        {"... ", "...", nullptr},
        {"... Dots as the marker", "...", "Dots as the marker"},
        {".!.   Own marker, blanks around  ", ".!.", "Own marker, blanks around"},
        {"JD> ... Quoted", ".!.", "Quoted"},
        {" JD> .!. Quoted with the marker", ".!.", "Quoted with the marker"},
        {"> ... An empty prefix", ".!.", "An empty prefix"},
        {"ABCDE> ... Five before the quote", ".!.", "Five before the quote"},
        {"ABCDEF> ... Six are too many", ".!.", nullptr},
        {"JD>... no blank after the quote", ".!.", nullptr},
        {"...no blank after the dots", ".!.", nullptr},
        {"...    ", ".!.", nullptr},
        {"Hello ... not at the start", ".!.", nullptr},
        {"JD> ... > a quote sign in a saying", ".!.", "> a quote sign in a saying"},
        {".!. > a quote sign in a saying", ".!.", "> a quote sign in a saying"},
        {"+++ another marker", "+++", "another marker"},
        {" a line that begins with a blank", "", nullptr},
        {"", ".!.", nullptr},
    };
    for (const Case& c : cases) {
        Text tagline;
        bool found = TaglineOfMessageLine(Text(c.line), Text(c.marker), tagline);
        EXPECT_EQ(found, c.tagline != nullptr) << c.line;
        if (c.tagline != nullptr) {
            EXPECT_EQ(tagline.Str(), c.tagline) << c.line;
        }
    }
}

class TakeTaglineTest : public PickerTest {
protected:
    void SetUp() override {
        PickerTest::SetUp();
        WriteTags("QUILO.TAG", NumberedTaglines(5));
        WriteTags("MSG.TXT", {"... not a tagline but the writer's words","Hello Piet,", "JD> ... Taken one", "", " JD> ... TAKEN ONE ",
                              "JD> ... Second one", "Jan", ".!. tagline 2"});
    }
    DriverOutcome Take(const std::string& keys, const std::string& message = "MSG.TXT") {
        return Run({"picker", dir / "QUILO.TAG", "FIDO.AREA", dir / message}, keys);
    }
};

TEST_F(TakeTaglineTest, TheWindowListsTheMessagesTaglinesOnceEach) {
    // The bar on the first; the one in another letter case and with blanks is not listed.
    ExpectGoldenScreen(Take("G").screen, "message_taglines");
    // Esc closes it and leaves the picker as it was.
    EXPECT_EQ(Take("G" + Key::kEsc).screen, Take("").screen);
}

TEST_F(TakeTaglineTest, EnterAddsANewTaglineOrGoesToTheOneTheFileHolds) {
    struct Case {
        const char* name;
        std::string keys;
        const char* counter;
        bool added;  // then the file is modified: Esc asks the save question
        bool filtered = false;  // a first Esc then clears the filter
    };
    const Case cases[] = {
        {"a new one goes to the end", "G\r", "0006-0006", true},
        {"one the file holds, in another case", "G" + Key::kEnd + "\r", "0002-0005", false},
        {"a filter that hides it shows all again", "|line 4\rG" + Key::kEnd + "\r", "0002-0005",
         false},
        {"in a filter, a new one joins it", "|line 4\rG\r", "0002/0002", true, true},
    };
    for (const Case& c : cases) {
        DriverOutcome result = Take(c.keys);
        EXPECT_EQ(Counter(result.screen), c.counter) << c.name;
        result = Take(c.keys + (c.filtered ? Key::kEsc : "") + Key::kEsc);
        EXPECT_EQ(result.screen.Row(6).find("Save current file?") != std::string::npos, c.added)
            << c.name;
    }
    DriverOutcome result = Take("|line 4\rG" + Key::kEnd + "\r");
    EXPECT_EQ(result.screen.Cells(66, 5, 13), "  QUILO.TAG  ");

    // The save question writes it to the file.
    result = Take("G" + Key::kDown + "\r" + Key::kEsc + Key::kEnter);
    EXPECT_EQ(result.run.exit_code, 0);
    std::vector<std::string> expected = NumberedTaglines(5);
    expected.push_back("Second one");
    EXPECT_EQ(Bytes("QUILO.TAG"), CrLfLines(expected));
}

TEST_F(TakeTaglineTest, WithoutTaglinesInTheMessageNothingOpens) {
    WriteTags("PLAIN.TXT", {"Hello", "... ", "JD> no tagline here"});
    DriverOutcome plain = Take("");
    // A message file that does not exist is treated like one without taglines, and so is a missing
    // argument in the run below.
    for (const char* message : {"PLAIN.TXT", "MISSING.TXT"})
        EXPECT_EQ(Take("G", message).screen, plain.screen) << message;
    DriverOutcome result = Run({"picker", dir / "QUILO.TAG", "FIDO.AREA"}, "G");
    EXPECT_EQ(result.screen, plain.screen);
    // On an empty tagline file the taken one is entry 1.
    WriteTags("QUILO.TAG", {});
    EXPECT_EQ(Counter(Take("G\r").screen), "0001-0001");
}

}  // namespace
