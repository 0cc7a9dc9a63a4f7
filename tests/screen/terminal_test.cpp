// The renderer in a real terminal: tmux at 80 x 25 runs the probe's window, and the pane's
// cells must hold the box characters in the PC colours as the terminal numbers them.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/screen/tmux_pane.h"
#include "tests/support/program_run.h"

namespace {

// The probe copied into a directory of its own, run there in a pane with its exit status kept.
struct ProbeInPane {
    TempDir directory;

    std::string Command(const std::string& mode) {
        std::string probe = directory / "screen_probe";
        WriteFileBytes(probe, ReadFileBytes(BuiltProgram("screen_probe")));
        chmod(probe.c_str(), 0755);
        return "cd " + directory.path + " && ./screen_probe " + mode + "; echo $? > status";
    }
    // The shell has written the status line: the file alone may still be empty.
    bool Ended() const {
        return WaitFor([&] { return ReadFileBytes(directory / "status").find('\n') != std::string::npos; });
    }
};

// Column and row count from 1, as in the probe's drawing calls; the check subtracts 1 to index the
// pane.
struct Expected {
    int column, row;
    const char* glyph;
    int foreground, background;  // terminal colours: ANSI red 1, blue 4
    const char* what;
};

const Expected kWindowCells[] = {
    {10, 5, "\xE2\x94\x8C", 11, 4, "top-left corner, yellow on blue"},
    {11, 5, "\xE2\x94\x80", 11, 4, "top line"},
    {50, 5, "\xE2\x94\x90", 11, 4, "top-right corner"},
    {10, 12, "\xE2\x94\x94", 11, 4, "bottom-left corner"},
    {50, 12, "\xE2\x94\x98", 11, 4, "bottom-right corner"},
    {10, 8, "\xE2\x94\x82", 11, 4, "left side"},
    {26, 5, "\xE2\x94\xA4", 11, 4, "caption's left bracket in the frame's colour"},
    {27, 5, "H", 15, 4, "caption in white"},
    {30, 5, "p", 15, 4, "caption's last letter"},
    {31, 5, "\xE2\x94\x9C", 11, 4, "caption's right bracket"},
    {11, 6, "F", 11, 4, "a line of the window"},
    {11, 7, "S", 0, 7, "the bar: black on light grey"},
    {49, 7, " ", 0, 7, "the bar's last cell"},
    {50, 7, "\xE2\x94\x82", 11, 4, "the side right of the bar keeps its colour"},
    {12, 13, ".", 8, 0, "the shadow's row starts two columns right of the window"},
    {51, 13, ".", 8, 0, "the shadow's corner"},
    {51, 6, ".", 8, 0, "the shadow's column starts on the window's second row"},
    {11, 13, ".", 0, 6, "left of the shadow: the screen behind, black on cyan"},
    {51, 5, ".", 0, 6, "right of the top row: no shadow"},
};

bool Holds(const Pane& pane, const Expected& cell) {
    if (pane.size() < 25u || pane[cell.row - 1].size() < static_cast<std::size_t>(cell.column)) return false;
    const PaneCell& shown = pane[cell.row - 1][cell.column - 1];
    return shown.glyph == cell.glyph && Foreground(shown) == cell.foreground && shown.background == cell.background;
}

TEST(TerminalTest, AFramedWindowShowsItsBoxCharactersAndColoursAndAKeyEndsIt) {
    if (!TmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
    ProbeInPane probe;
    std::string command = probe.Command("window > out");
    TmuxPane tmux(80, 25, "", command);

    // The terminal may show the caption before the rest of the same picture has reached it.
    WaitFor([&] {
        const Pane pane = tmux.Cells();
        for (const Expected& cell : kWindowCells)
            if (!Holds(pane, cell)) return false;
        return tmux.Format("#{cursor_flag}") == "0";
    });
    Pane pane = tmux.Cells();
    ASSERT_GE(pane.size(), 25u) << tmux.Text();
    for (const Expected& cell : kWindowCells) {
        ASSERT_LE(static_cast<std::size_t>(cell.column), pane[cell.row - 1].size()) << cell.what;
        const PaneCell& shown = pane[cell.row - 1][cell.column - 1];
        EXPECT_EQ(shown.glyph, cell.glyph) << cell.what;
        EXPECT_EQ(Foreground(shown), cell.foreground) << cell.what;
        EXPECT_EQ(shown.background, cell.background) << cell.what;
    }
    EXPECT_EQ(tmux.Format("#{cursor_flag}"), "0") << "the hidden cursor shows";

    tmux.Keys({"x"});
    ASSERT_TRUE(probe.Ended());
    EXPECT_EQ(ReadFileBytes(probe.directory / "status"), "0\n");
    EXPECT_EQ(ReadFileBytes(probe.directory / "out"), "78/2D\nend hook ran\n");
    EXPECT_EQ(tmux.Format("#{alternate_on}"), "0")
        << "the terminal is given back";
}

// Ctrl-S and Ctrl-Q reach the program as keys: the terminal's flow control is off while the
// screen is up, so Ctrl-S neither is swallowed nor freezes the output.
TEST(TerminalTest, CtrlSAndCtrlQAreKeysNotFlowControl) {
    if (!TmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
    struct Case {
        const char* key;
        const char* read;
    };
    for (const Case c : {Case{"C-s", "13/1F"}, Case{"C-q", "11/10"}}) {
        ProbeInPane probe;
        TmuxPane tmux(80, 25, "", probe.Command("window > out"));
        ASSERT_TRUE(tmux.WaitForText("Second line")) << c.key << "\n" << tmux.Text();
        tmux.Keys({c.key});
        ASSERT_TRUE(probe.Ended()) << c.key << "\n" << tmux.Text();
        EXPECT_EQ(ReadFileBytes(probe.directory / "out"), std::string(c.read) + "\nend hook ran\n")
            << c.key;
    }
}

// The signals blocked in the process (a line of SigBlk in its status).
std::string BlockedSignals(const std::string& pid) {
    const std::string status = ReadFileBytes("/proc/" + pid + "/status");
    const std::size_t at = status.find("SigBlk:");
    if (at == std::string::npos) return "";
    return status.substr(at, status.find('\n', at) - at);
}

// Ctrl-Z stops the program and fg continues it; the signals it had blocked stay blocked all
// the while, so that none that came meanwhile is taken during the stop.
TEST(TerminalTest, AStopLeavesTheBlockedSignalsBlocked) {
    if (!TmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
    ProbeInPane probe;
    probe.Command("blocked");
    TmuxPane tmux(80, 25, "", "exec /bin/bash --norc --noprofile -i");
    // One job of its own, so that the shell takes up nothing else when it stops.
    tmux.Literal("cd " + probe.directory.path + " && ./screen_probe blocked > out");
    tmux.Keys({"Enter"});
    ASSERT_TRUE(tmux.WaitForText("Second line")) << tmux.Text();
    std::string pid = ReadFileBytes(probe.directory / "pid");
    pid = pid.substr(0, pid.find('\n'));
    const std::string before = BlockedSignals(pid);
    ASSERT_NE(before, "");
    tmux.Keys({"C-z"});
    ASSERT_TRUE(tmux.WaitForText("Stopped")) << tmux.Text();
    EXPECT_EQ(BlockedSignals(pid), before) << "while stopped";
    tmux.Literal("fg");
    tmux.Keys({"Enter"});
    ASSERT_TRUE(tmux.WaitForText("Second line")) << tmux.Text();
    EXPECT_EQ(BlockedSignals(pid), before) << "once continued";
    tmux.Keys({"x"});
    tmux.Literal("echo $? > status");
    tmux.Keys({"Enter"});
    ASSERT_TRUE(probe.Ended()) << tmux.Text();
    EXPECT_EQ(ReadFileBytes(probe.directory / "status"), "0\n");
    EXPECT_EQ(ReadFileBytes(probe.directory / "out"), "78/2D\nend hook ran\n");
}

// The cursor's row counts in the room the screen needs: shown on row 10, it fits a terminal
// of 10 rows and not one of 9.
TEST(TerminalTest, TheShownCursorsRowIsPartOfTheRoomTheScreenNeeds) {
    if (!TmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
    struct Case {
        int rows;
        bool fits;
    };
    for (const Case c : {Case{10, true}, Case{9, false}}) {
        ProbeInPane probe;
        TmuxPane tmux(80, c.rows, "", probe.Command("cursor"));
        if (c.fits) {
            ASSERT_TRUE(tmux.WaitForText("Top line")) << c.rows << "\n" << tmux.Text();
            EXPECT_EQ(tmux.Text().find("enlarge"), std::string::npos) << c.rows << "\n" << tmux.Text();
            EXPECT_EQ(tmux.Format("#{cursor_y}"), "9") << c.rows;
        } else {
            ASSERT_TRUE(tmux.WaitForText("Please enlarge it")) << c.rows << "\n" << tmux.Text();
            EXPECT_NE(tmux.Text().find("The screen needs at least 8 x 10 cells"), std::string::npos)
                << c.rows << "\n" << tmux.Text();
            tmux.Resize(80, 10);
            ASSERT_TRUE(tmux.WaitForText("Top line")) << c.rows << "\n" << tmux.Text();
        }
        tmux.Keys({"x"});
        ASSERT_TRUE(probe.Ended()) << c.rows;
        EXPECT_EQ(ReadFileBytes(probe.directory / "status"), "0\n") << c.rows;
    }
}

// Console text written while the screen is up makes the screen step aside: the text stands
// on the terminal's own screen, not drawn over the picture.
TEST(TerminalTest, ConsoleTextWhileTheScreenIsUpGivesTheTerminalBack) {
    if (!TmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
    ProbeInPane probe;
    TmuxPane tmux(80, 25, "", probe.Command("handover"));
    ASSERT_TRUE(tmux.WaitForText("On the screen")) << tmux.Text();
    EXPECT_EQ(tmux.Format("#{alternate_on}"), "1");
    tmux.Keys({"x"});
    ASSERT_TRUE(tmux.WaitForText("Console text")) << tmux.Text();
    EXPECT_EQ(tmux.Format("#{alternate_on}"), "0") << "the screen did not step aside";
    EXPECT_EQ(tmux.Text().find("On the screen"), std::string::npos) << tmux.Text();
    tmux.Keys({"y"});
    ASSERT_TRUE(probe.Ended());
    EXPECT_EQ(ReadFileBytes(probe.directory / "status"), "0\n");
}

}  // namespace
