// The picker's live filter and its mouse in a real terminal: tmux panes whose terminal type
// reports the mouse or does not, the mouse driven by the reports the pane asked for.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "tests/popup/popup_fixture.h"
#include "tests/screen/tmux_pane.h"

namespace {

const std::string kOriginal = CrLfLines({"Hello Piet,", "", "the body.", "Jan"});

void Pause(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

// 30 taglines; "cat" in four of them.
std::vector<std::string> Taglines() {
    std::vector<std::string> lines;
    for (int i = 1; i <= 30; ++i) lines.push_back("Tagline " + std::to_string(i));
    lines[0] = "The cat sat";
    lines[2] = "A CAT again";
    lines[7] = "Cat eight";
    lines[24] = "concatenate";
    return lines;
}

class PickerTerminalTest : public PopupTest {
protected:
    void SetUp() override {
        if (!TmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
        PopupTest::SetUp();
        WriteIni({"AddToTearline=tear", "Tearline=FALSE", "MsgScan=FALSE"});
        WriteTaglines("QUILO.TAG", Taglines());
        WriteMessage(kOriginal);
    }
    // The pop-up starts once the test says go, so that its output can be recorded whole.
    std::string Command() const {
        return "until [ -e " + root.path + "/go ]; do sleep 0.05; done; cd " + root.path + " && " +
               program + "quilo > " + root.path + "/out; echo $? > " + root.path + "/status";
    }
    void Go(const TmuxPane& pane) const {
        pane.RecordOutput(root / "tty");
        WriteFileBytes(root / "go", "");
    }
    bool WaitForEnd() const {
        return WaitFor([&] { return ReadFileBytes(root / "status").find('\n') != std::string::npos; });
    }
    std::string Status() const { return ReadFileBytes(root / "status"); }
    int Bells() const {
        const std::string output = ReadFileBytes(root / "tty");
        return static_cast<int>(std::count(output.begin(), output.end(), '\a'));
    }
};

// A press of the first button (and its release), or a notch of the wheel, in the form the
// pane asked for: SGR where it did, else the old one of bytes 32 above each value.
std::string MouseBytes(const TmuxPane& pane, int buttons, int column, int row) {
    if (pane.Format("#{mouse_sgr_flag}") == "1") {
        const std::string at = std::to_string(buttons) + ";" + std::to_string(column) + ";" + std::to_string(row);
        return "\x1b[<" + at + "M" + (buttons < 64 ? "\x1b[<" + at + "m" : "");
    }
    auto report = [&](int value) {
        return std::string("\x1b[M") + static_cast<char>(value + 32) + static_cast<char>(column + 32) +
               static_cast<char>(row + 32);
    };
    return report(buttons) + (buttons < 64 ? report(3) : "");
}
constexpr int kPress = 0, kWheelUp = 64, kWheelDown = 65;

TEST_F(PickerTerminalTest, TheWheelScrollsAClickMovesTheBarADoubleClickPicks) {
    for (const char* term : {"xterm-256color", "screen"}) {
        unlink((root / "status").c_str());
        unlink((root / "go").c_str());
        WriteMessage(kOriginal);
        TmuxPane pane(80, 25, term, Command());
        Go(pane);
        ASSERT_TRUE(pane.WaitForText("0001-0030")) << term << "\n" << pane.Text();
        ASSERT_TRUE(WaitFor([&] { return pane.Format("#{mouse_any_flag}") == "1"; })) << term;
        // Two notches down: three rows each, the bar on its row.
        pane.Bytes(MouseBytes(pane, kWheelDown, 10, 8) + MouseBytes(pane, kWheelDown, 10, 8));
        EXPECT_TRUE(pane.WaitForText("0007-0030")) << term << "\n" << pane.Text();
        pane.Bytes(MouseBytes(pane, kWheelUp, 10, 8));
        EXPECT_TRUE(pane.WaitForText("0004-0030")) << term << "\n" << pane.Text();
        // A click on the fourth row of the list; one on the frame, or below the list, does
        // nothing.
        pane.Bytes(MouseBytes(pane, kPress, 20, 9));
        EXPECT_TRUE(pane.WaitForText("0007-0030")) << term << "\n" << pane.Text();
        Pause(500);  // a click of its own, not the second of a double click
        pane.Bytes(MouseBytes(pane, kPress, 20, 5) + MouseBytes(pane, kPress, 20, 22));
        Pause(500);
        EXPECT_NE(pane.Text().find("0007-0030"), std::string::npos) << term << "\n" << pane.Text();
        // A double click on the fifth row picks entry 8, as Enter does.
        pane.Bytes(MouseBytes(pane, kPress, 30, 10) + MouseBytes(pane, kPress, 30, 10));
        ASSERT_TRUE(WaitForEnd()) << term << "\n" << pane.Text();
        EXPECT_EQ(Status(), "0\n") << term;
        EXPECT_EQ(Message(), kOriginal + Appended({"Cat eight"}, "")) << term;
        // The terminal is given back without mouse reports.
        EXPECT_EQ(pane.Format("#{mouse_any_flag}"), "0") << term;
    }
}

// A terminal type without a mouse is never asked for reports, and the bytes of one act as
// they always have: no key the picker knows.
TEST_F(PickerTerminalTest, WithoutAMouseNothingChanges) {
    TmuxPane pane(80, 25, "vt100", Command());
    Go(pane);
    ASSERT_TRUE(pane.WaitForText("0001-0030")) << pane.Text();
    Pause(300);
    EXPECT_EQ(pane.Format("#{mouse_any_flag}"), "0");
    pane.Bytes("\x1b[<65;10;8M\x1b[<0;30;10M\x1b[<0;30;10m\x1b[<0;30;10M\x1b[<0;30;10m");
    pane.Keys({"Down"});
    ASSERT_TRUE(pane.WaitForText("0002-0030")) << pane.Text();
    pane.Keys({"Enter"});
    ASSERT_TRUE(WaitForEnd()) << pane.Text();
    EXPECT_EQ(Message(), kOriginal + Appended({"Tagline 2"}, ""));
}

TEST_F(PickerTerminalTest, TheListNarrowsAsTheQueryIsTypedAndANoMatchBeepsOnce) {
    TmuxPane pane(80, 25, "xterm-256color", Command());
    Go(pane);
    ASSERT_TRUE(pane.WaitForText("0001-0030")) << pane.Text();
    // N before any search beeps.
    pane.Literal("N");
    ASSERT_TRUE(WaitFor([&] { return Bells() == 1; })) << Bells();
    pane.Literal("|c");
    ASSERT_TRUE(pane.WaitForText("Filter: c")) << pane.Text();
    EXPECT_TRUE(pane.WaitForText("0001/0004 of 0030")) << pane.Text();
    pane.Literal("at a");
    EXPECT_TRUE(pane.WaitForText("0001/0004 of 0030")) << pane.Text();
    pane.Literal("g");
    EXPECT_TRUE(pane.WaitForText("0001/0001 of 0030")) << pane.Text();
    EXPECT_NE(pane.Text().find("A CAT again"), std::string::npos) << pane.Text();
    // The matches run out: the frame says so, one beep for all the keys that keep them out.
    pane.Literal("x");
    ASSERT_TRUE(pane.WaitForText("no match")) << pane.Text();
    pane.Literal("yz");
    ASSERT_TRUE(pane.WaitForText("Filter: cat agxyz")) << pane.Text();
    pane.Keys({"BSpace", "BSpace", "BSpace"});
    ASSERT_TRUE(pane.WaitForText("0001/0001 of 0030")) << pane.Text();
    EXPECT_EQ(Bells(), 2);
    // Enter keeps the filter, Esc clears it, a second Esc leaves.
    pane.Keys({"Enter"});
    ASSERT_TRUE(pane.WaitForText("Esc all taglines")) << pane.Text();
    pane.Keys({"Escape"});
    ASSERT_TRUE(pane.WaitForText("0003-0030")) << pane.Text();
    EXPECT_EQ(Status(), "");
    pane.Keys({"Escape"});
    ASSERT_TRUE(WaitForEnd()) << pane.Text();
    EXPECT_EQ(Message(), kOriginal);
    // The next run brings the query back with Up.
    unlink((root / "status").c_str());
    unlink((root / "go").c_str());
    TmuxPane next(80, 25, "xterm-256color", Command());
    Go(next);
    ASSERT_TRUE(next.WaitForText("0001-0030")) << next.Text();
    next.Keys({"|", "Up"});
    ASSERT_TRUE(next.WaitForText("Filter: cat ag")) << next.Text();
    next.Keys({"Enter", "Enter"});
    ASSERT_TRUE(WaitForEnd()) << next.Text();
    EXPECT_EQ(Message(), kOriginal + Appended({"A CAT again"}, ""));
}

}  // namespace
