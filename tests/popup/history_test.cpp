// QUILO.HIS across runs of the pop-up: the taglines appended lately, which Space avoids.
#include "tests/popup/popup_fixture.h"

namespace {

const std::string kOriginal = CrLfLines({"Hello Piet,", "", "the body.", "Jan"});

class HistoryTest : public PopupTest {
protected:
    std::string History() const { return ReadFileBytes(program + "QUILO.HIS"); }
};

TEST_F(HistoryTest, TheAppendedTaglineIsKeptAndTheNextRunsSpaceAvoidsIt) {
    WriteTaglines("QUILO.TAG", {"Alpha for {FIRSTNAME}", "Beta"});
    RunResult first = Run(Key::kEnter);
    EXPECT_EQ(first.exit_code, 0) << first.out;
    // The tagline as the file holds it, before its macros are filled in.
    EXPECT_EQ(History(), CrLfLines({"Alpha for {FIRSTNAME}"}));

    WriteMessage(kOriginal);
    RunResult second = Run(" " + Key::kEnter);
    EXPECT_EQ(second.exit_code, 0) << second.out;
    EXPECT_EQ(Message(), kOriginal + Appended({"Beta"}, "tear"));
    EXPECT_EQ(History(), CrLfLines({"Alpha for {FIRSTNAME}", "Beta"}));

    // Esc appends nothing and keeps the history as it was.
    WriteMessage(kOriginal);
    Run(Key::kEsc);
    EXPECT_EQ(History(), CrLfLines({"Alpha for {FIRSTNAME}", "Beta"}));
}

TEST_F(HistoryTest, TheHistoryKeepsTheLastFifty) {
    std::vector<std::string> old;
    for (int i = 1; i <= 50; ++i) old.push_back("Old " + std::to_string(i));
    WriteTaglines("QUILO.HIS", old);
    Run(Key::kEnter);
    std::vector<std::string> expected(old.begin() + 1, old.end());
    expected.push_back("First tagline");
    EXPECT_EQ(History(), CrLfLines(expected));
}

// A history written by hand in another form of line end keeps it.
TEST_F(HistoryTest, TheHistoryKeepsItsLineEnds) {
    struct Case {
        const char* name;
        std::string before, after;
    };
    const Case cases[] = {
        {"LF", "Old 1\nOld 2\n", "Old 1\nOld 2\nFirst tagline\n"},
        {"CR", "Old 1\rOld 2\r", "Old 1\rOld 2\rFirst tagline\r"},
        {"CR LF", "Old 1\r\n", "Old 1\r\nFirst tagline\r\n"},
        {"none yet", "", "First tagline\r\n"},
    };
    for (const Case& c : cases) {
        WriteMessage(kOriginal);
        WriteFileBytes(program + "QUILO.HIS", c.before);
        EXPECT_EQ(Run(Key::kEnter).exit_code, 0) << c.name;
        EXPECT_EQ(History(), c.after) << c.name;
    }
}

TEST_F(HistoryTest, AHistoryThatCannotBeWrittenChangesNothingElse) {
    // A directory in its place: neither read nor replaced, and nothing said.
    MakeDirectory(program + "QUILO.HIS");
    RunResult result = Run(Key::kEnter);
    EXPECT_EQ(result.exit_code, 0) << result.out;
    EXPECT_EQ(result.out, "\xE2\x96\xA0 QUILO 1.12\n");
    EXPECT_EQ(Message(), kOriginal + Appended({"First tagline"}, "tear"));
    EXPECT_TRUE(PathExists(program + "QUILO.HIS/"));
    for (const std::string& name : ListDirectory(program)) EXPECT_NE(name[0], '.') << name;
}

}  // namespace
