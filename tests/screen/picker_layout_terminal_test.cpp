// The picker on a terminal larger than 80 x 25, in a tmux pane: the window centred, the list
// down to the rows there are, the preview under it; the chosen tagline reaches the message.

#include "tests/popup/popup_fixture.h"
#include "tests/screen/tmux_pane.h"

namespace {

const std::string kOriginal = CrLfLines({"Hello Piet,", "", "the body.", "Jan"});

class PickerLayoutTerminalTest : public PopupTest {
protected:
    void SetUp() override {
        if (!TmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
        PopupTest::SetUp();
        WriteIni({"Tearline=FALSE", "MsgScan=FALSE", "Marker=.!."});
        std::vector<std::string> taglines;
        for (int i = 1; i <= 30; ++i) taglines.push_back("Tagline " + std::to_string(i));
        taglines[1] = "Hello {FIRSTNAME}, this one is for you/R";
        WriteTaglines("QUILO.TAG", taglines);
        WriteMessage(kOriginal);
    }
    std::string Command() const {
        return "cd " + root.path + " && " + program + "quilo > " + root.path + "/out; echo $? > " +
               root.path + "/status";
    }
    bool WaitForEnd() const {
        return WaitFor([&] { return ReadFileBytes(root / "status").find('\n') != std::string::npos; });
    }
};

TEST_F(PickerLayoutTerminalTest, ALargeTerminalCentresThePickerAndGrowsTheList) {
    TmuxPane pane(120, 40, "xterm-256color", Command());
    ASSERT_TRUE(pane.WaitForText("Tagline 22")) << pane.Text();
    const std::vector<std::string> rows = PaneRows(pane.Text());
    ASSERT_GE(rows.size(), 33u) << pane.Text();
    // Columns 21..100, rows 5..33, the list on rows 6..27: no longer the top-left 80 x 14.
    EXPECT_EQ(rows[4].find("\xE2\x94\x8C" "0001-0030"), 20u) << pane.Text();
    EXPECT_EQ(rows[26].find("Tagline 22"), 23u) << pane.Text();  // behind the 3 bytes of "│"
    EXPECT_EQ(rows[32].find("\xE2\x94\x94"), 20u) << pane.Text();
    EXPECT_EQ(rows[4].find("\xE2\x94\x8C"), rows[32].find("\xE2\x94\x94")) << pane.Text();

    // PgDn steps by the grown page, as far as the last page of 22 rows: entries 9..30.
    pane.Keys({"PageDown"});
    EXPECT_TRUE(pane.WaitForText("0009-0030")) << pane.Text();
    pane.Keys({"Home", "Escape"});
    ASSERT_TRUE(WaitForEnd()) << pane.Text();
    EXPECT_EQ(Message(), kOriginal);
}

TEST_F(PickerLayoutTerminalTest, ThePreviewShowsTheTaglineAsTheMessageWillGetIt) {
    TmuxPane pane(120, 40, "xterm-256color", Command());
    ASSERT_TRUE(pane.WaitForText("0001-0030")) << pane.Text();
    EXPECT_TRUE(pane.WaitForText(".!. Tagline 1 ")) << pane.Text();
    pane.Keys({"Down"});
    // The receiver's first name filled in and the whole line encrypted, as appended.
    const std::string shown = ".!. Uryyb Cvrg, guvf bar vf sbe lbh";
    ASSERT_TRUE(pane.WaitForText(shown)) << pane.Text();
    const std::vector<std::string> rows = PaneRows(pane.Text());
    ASSERT_GE(rows.size(), 29u);
    EXPECT_EQ(rows[28].find(shown), 23u) << pane.Text();
    pane.Keys({"Enter"});
    ASSERT_TRUE(WaitForEnd()) << pane.Text();
    EXPECT_EQ(Message(), kOriginal + Appended({shown.substr(4)}, "")) << pane.Text();
}

}  // namespace
