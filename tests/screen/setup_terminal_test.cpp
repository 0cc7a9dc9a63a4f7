// The set-up program in a real terminal: its yes/no questions read single keys, also after
// Ctrl-Z and fg, show only printable keys, and Ctrl-D at a line prompt cancels.
#include "tests/screen/tmux_pane.h"
#include "tests/setup/setup_fixture.h"

namespace {

class SetupTerminalTest : public SetupTest {
protected:
    void SetUp() override {
        if (!TmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
        SetupTest::SetUp();
        WriteTmCfg({"% TerMail configuration"});
        WriteSetUpIni();
    }

    std::string Command() const {
        // The shell outlives Ctrl-C to write down how the run ended.
        return "trap true INT QUIT; cd " + work + " && " + program + "setup; echo $? > " + root.path + "/status";
    }
    // The shell writes the status line once the run has ended.
    bool WaitForEnd() const {
        return WaitFor([&] { return Status().find('\n') != std::string::npos; });
    }
    std::string Status() const { return ReadFileBytes(root / "status"); }
};

// A question as the pane shows it: without the blank at its end.
std::string Shown(const std::string& question) { return question.substr(0, question.size() - 1); }

bool HasRow(const std::string& text, const std::string& row) {
    for (const std::string& shown : PaneRows(text))
        if (shown == row) return true;
    return false;
}

TEST_F(SetupTerminalTest, AYesNoQuestionShowsOnlyPrintableKeys) {
    TmuxPane pane(80, 24, "xterm-256color", Command());
    ASSERT_TRUE(pane.WaitForText("(y/n)")) << pane.Text();
    pane.Keys({"Enter", "Enter", "Left", "Up", "Tab", "BSpace", "C-d", "y"});
    ASSERT_TRUE(pane.WaitForText(Shown(LiveQuestion("The Netherlands")))) << pane.Text();
    EXPECT_TRUE(HasRow(pane.Text(), "Do you live in \"Tilburg\"? (y/n) Y")) << pane.Text();
    pane.Keys({"C-c"});
    ASSERT_TRUE(WaitForEnd());
}

TEST_F(SetupTerminalTest, AfterCtrlZAndFgAYesNoQuestionStillReadsSingleKeys) {
    TmuxPane pane(80, 24, "xterm-256color", "exec /bin/bash --norc --noprofile -i");
    // One job of its own, so that the shell takes up nothing else when it stops.
    pane.Literal("cd " + work + " && " + program + "setup");
    pane.Keys({"Enter"});
    ASSERT_TRUE(pane.WaitForText(Shown(LiveQuestion("Tilburg")))) << pane.Text();
    pane.Keys({"C-z"});
    ASSERT_TRUE(pane.WaitForText("Stopped")) << pane.Text();
    pane.Literal("fg");
    pane.Keys({"Enter"});
    ASSERT_TRUE(pane.WaitForText("setup")) << pane.Text();
    // No Enter: the key alone answers.
    pane.Keys({"y"});
    ASSERT_TRUE(pane.WaitForText(Shown(LiveQuestion("The Netherlands")))) << pane.Text();
    pane.Keys({"y", "n", "n"});
    ASSERT_TRUE(pane.WaitForText("Ini file written")) << pane.Text();
    pane.Literal("echo $? > " + root.path + "/status");
    pane.Keys({"Enter"});
    ASSERT_TRUE(WaitForEnd()) << pane.Text();
    EXPECT_EQ(Status(), "0\n");
}

// The last row the pane shows, without trailing blanks.
std::string LastRow(const std::string& text) {
    std::vector<std::string> rows = PaneRows(text);
    while (!rows.empty() && rows.back().empty()) rows.pop_back();
    return rows.empty() ? "" : rows.back();
}

// After Ctrl-Z and fg the shell's lines stand below the question: it is asked again, on a
// line of its own, and the answer typed there is taken.
TEST_F(SetupTerminalTest, AfterCtrlZAndFgTheQuestionIsShownAgain) {
    struct Case {
        bool line_question;  // the town typed as a line, else the yes/no question
        const char* what;
    };
    for (const Case& c : {Case{false, "yes/no"}, Case{true, "typed line"}}) {
        WriteSetUpIni();
        unlink((root / "status").c_str());
        TmuxPane pane(80, 24, "xterm-256color", "exec /bin/bash --norc --noprofile -i");
        // One job of its own, so that the shell takes up nothing else when it stops.
        pane.Literal("cd " + work + " && " + program + "setup");
        pane.Keys({"Enter"});
        ASSERT_TRUE(pane.WaitForText(Shown(LiveQuestion("Tilburg")))) << c.what << "\n" << pane.Text();
        std::string question = Shown(LiveQuestion("Tilburg"));
        if (c.line_question) {
            pane.Keys({"n"});
            question = Shown(kTownPrompt);
            ASSERT_TRUE(pane.WaitForText(question)) << c.what << "\n" << pane.Text();
        }
        pane.Keys({"C-z"});
        ASSERT_TRUE(pane.WaitForText("Stopped")) << c.what << "\n" << pane.Text();
        pane.Literal("fg");
        pane.Keys({"Enter"});
        EXPECT_TRUE(WaitFor([&] { return LastRow(pane.Text()) == question; })) << c.what << "\n" << pane.Text();
        if (c.line_question) {
            pane.Literal("Breda");
            pane.Keys({"Enter"});
        } else {
            pane.Keys({"y"});
        }
        ASSERT_TRUE(pane.WaitForText(Shown(LiveQuestion("The Netherlands")))) << c.what << "\n" << pane.Text();
        pane.Keys({"y", "n", "n"});
        ASSERT_TRUE(pane.WaitForText("Ini file written")) << c.what << "\n" << pane.Text();
        pane.Literal("echo $? > " + root.path + "/status");
        pane.Keys({"Enter"});
        ASSERT_TRUE(WaitForEnd()) << c.what << "\n" << pane.Text();
        EXPECT_EQ(Status(), "0\n") << c.what;
        EXPECT_NE(Ini().find(c.line_question ? "YourTown=Breda\r\n" : "YourTown=Tilburg\r\n"), std::string::npos)
            << c.what << "\n" << Ini();
    }
}

TEST_F(SetupTerminalTest, CtrlDAtALinePromptCancelsOnALineOfItsOwn) {
    std::string ini = Ini();
    TmuxPane pane(80, 24, "xterm-256color", Command());
    ASSERT_TRUE(pane.WaitForText("(y/n)")) << pane.Text();
    pane.Keys({"n"});
    ASSERT_TRUE(pane.WaitForText("enter to exit")) << pane.Text();
    pane.Keys({"C-d"});
    ASSERT_TRUE(WaitForEnd()) << pane.Text();
    EXPECT_EQ(Status(), "0\n");
    std::vector<std::string> rows = PaneRows(pane.Text());
    std::size_t prompt = 0;
    while (prompt < rows.size() && rows[prompt].find("Enter your town") != 0) ++prompt;
    ASSERT_LT(prompt + 1, rows.size()) << pane.Text();
    EXPECT_EQ(rows[prompt], "Enter your town (e.g. Tilburg, enter to exit):");
    EXPECT_EQ(rows[prompt + 1], kBox + " Setup cancelled");
    EXPECT_EQ(Ini(), ini) << "no answer is stored";
}

TEST_F(SetupTerminalTest, AnAnswerEndedByCtrlDIsTakenAndTheNextQuestionStartsALine) {
    TmuxPane pane(80, 24, "xterm-256color", Command());
    ASSERT_TRUE(pane.WaitForText("(y/n)")) << pane.Text();
    pane.Keys({"n"});
    ASSERT_TRUE(pane.WaitForText("enter to exit")) << pane.Text();
    // The first Ctrl-D hands over what was typed, the second ends the input.
    pane.Literal("Breda");
    pane.Keys({"C-d", "C-d"});
    ASSERT_TRUE(pane.WaitForText(Shown(LiveQuestion("The Netherlands")))) << pane.Text();
    EXPECT_TRUE(HasRow(pane.Text(), "Enter your town (e.g. Tilburg, enter to exit): Breda"))
        << pane.Text();
    EXPECT_TRUE(HasRow(pane.Text(), "Do you live in \"The Netherlands\"? (y/n)")) << pane.Text();
    pane.Keys({"y", "n", "n"});
    ASSERT_TRUE(WaitForEnd()) << pane.Text();
    EXPECT_EQ(Status(), "0\n");
    EXPECT_NE(Ini().find("YourTown=Breda\r\n"), std::string::npos) << Ini();
}

}  // namespace
