// The pop-up in real terminals: tmux panes of the common sizes and terminal types, keys
// that only a terminal sends, and a terminal too small for the screen.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <regex>
#include <thread>

#include "tests/popup/popup_fixture.h"
#include "tests/screen/tmux_pane.h"

namespace {

const std::string kOriginal = CrLfLines({"Hello Piet,", "", "the body.", "Jan"});
const std::string kBoxGlyph = "\xE2\x96\xA0";

void Pause(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

struct Look {
    bool bold, underline, reverse;
    bool operator==(const Look&) const = default;
};
Look LookOf(const PaneCell& cell) { return {cell.bold, cell.underline, cell.reverse}; }

class PopupTerminalTest : public PopupTest {
protected:
    void SetUp() override {
        if (!TmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
        PopupTest::SetUp();
        WriteIni({"AddToTearline=tear", "Tearline=FALSE", "MsgScan=FALSE"});
    }

    // The pop-up as the mail reader starts it; its console text goes to the file "out".
    std::string Command(const std::string& environment = "") const {
        // The shell outlives Ctrl-C to write down how the run ended.
        return "trap true INT QUIT; cd " + root.path + " && " + environment + " " + program + "quilo > " + root.path +
               "/out; echo $? > " + root.path + "/status";
    }
    // The shell writes the status line once the run has ended.
    bool Ended() const { return Status().find('\n') != std::string::npos; }
    std::string Status() const { return ReadFileBytes(root / "status"); }
    bool WaitForEnd() const { return WaitFor([&] { return Ended(); }); }
};

TEST_F(PopupTerminalTest, ThePickerWorksInEveryCommonSizeAndTerminalType) {
    struct Case {
        int columns, rows;
        const char* term;
    };
    const Case cases[] = {
        {80, 24, "xterm-256color"}, {80, 25, "xterm-256color"}, {120, 40, "xterm-256color"},
        {80, 24, "screen"},         {80, 25, "screen"},         {120, 40, "screen"},
        {80, 24, "vt100"},          {80, 25, "vt100"},          {120, 40, "vt100"},
    };
    for (const Case& c : cases) {
        std::string what = std::to_string(c.columns) + " x " + std::to_string(c.rows) + " " + c.term;
        WriteMessage(kOriginal);
        unlink((root / "status").c_str());
        TmuxPane pane(c.columns, c.rows, c.term, Command());
        ASSERT_TRUE(pane.WaitForText("0001-0003")) << what << "\n" << pane.Text();
        // The counter may reach the terminal before the rest of the same picture.
        const std::string keys_line = "^Home/^End Space Tab / | G ^L Esc Enter";
        EXPECT_TRUE(pane.WaitForText(keys_line)) << what << "\n" << pane.Text();
        std::string picture = pane.Text();
        EXPECT_EQ(picture.find("enlarge"), std::string::npos) << what << "\n" << picture;
        pane.Keys({"Down"});
        EXPECT_TRUE(pane.WaitForText("0002-0003")) << what << "\n" << pane.Text();
        pane.Keys({"Enter"});
        ASSERT_TRUE(WaitForEnd()) << what << "\n" << pane.Text();
        EXPECT_EQ(Status(), "0\n") << what;
        EXPECT_EQ(Message(), kOriginal + Appended({"Second tagline"}, "")) << what;
    }
}

// Keys typed while the terminal is too small for the screen are typed blind: they act on
// nothing, neither then nor once the screen is seen, and the message says so. The picker
// then takes the keys typed while it can be seen.
TEST_F(PopupTerminalTest, KeysTypedWhileTheTerminalIsTooSmallAreDropped) {
    struct Case {
        bool shown_first;  // the picker was seen before the terminal was made too small
        const char* what;
    };
    const std::string taglines = ReadFileBytes(program + "QUILO.TAG");
    for (const Case& c : {Case{false, "too small from the start"}, Case{true, "made too small"}}) {
        WriteMessage(kOriginal);
        unlink((root / "status").c_str());
        TmuxPane pane(c.shown_first ? 80 : 60, c.shown_first ? 24 : 20, "xterm-256color", Command());
        if (c.shown_first) {
            ASSERT_TRUE(pane.WaitForText("0001-0003")) << c.what << "\n" << pane.Text();
            pane.Resize(60, 20);
        }
        ASSERT_TRUE(pane.WaitForText("Ctrl-C ends the program.")) << c.what << "\n" << pane.Text();
        const std::string told = pane.Text();
        EXPECT_NE(told.find("The screen needs at least 80 x 18 cells;"), std::string::npos) << c.what << "\n" << told;
        EXPECT_NE(told.find("this terminal has 60 x 20. Please enlarge it."), std::string::npos) << c.what << "\n" << told;
        EXPECT_NE(told.find("Keys typed until then are dropped; Ctrl-C ends the program."), std::string::npos)
            << c.what << "\n" << told;
        // End and Enter would take the last tagline; Del and Enter would delete the first.
        pane.Keys({"End", "DC", "Enter"});
        Pause(1000);
        EXPECT_FALSE(Ended()) << c.what << ": keys acted on a screen nobody saw";

        pane.Resize(80, 24);
        ASSERT_TRUE(pane.WaitForText("0001-0003")) << c.what << "\n" << pane.Text();
        Pause(500);
        EXPECT_FALSE(Ended()) << c.what << ": keys typed blind acted once the screen was seen";
        EXPECT_EQ(Message(), kOriginal) << c.what;
        pane.Keys({"Down", "Enter"});
        ASSERT_TRUE(WaitForEnd()) << c.what << "\n" << pane.Text();
        EXPECT_EQ(Status(), "0\n") << c.what;
        EXPECT_EQ(Message(), kOriginal + Appended({"Second tagline"}, "")) << c.what;
        EXPECT_EQ(ReadFileBytes(program + "QUILO.TAG"), taglines) << c.what;
    }
}

// The pane's rows without trailing blanks, the empty ones left out.
std::vector<std::string> ShownRows(const std::string& text) {
    std::vector<std::string> rows = PaneRows(text);
    std::erase(rows, std::string());
    return rows;
}

std::string Joined(const std::vector<std::string>& rows) {
    std::string text;
    for (const std::string& row : rows) text += (text.empty() ? "" : " ") + row;
    return text;
}

// Characters, not bytes: the pane's rows are UTF-8.
std::size_t Columns(const std::string& row) {
    return static_cast<std::size_t>(std::count_if(row.begin(), row.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// However narrow the pane, the message is there whole, broken between its words.
TEST_F(PopupTerminalTest, TheEnlargeMessageIsWrappedToTheWidthThereIs) {
    for (int columns : {30, 12}) {
        TmuxPane pane(columns, 24, "xterm-256color", Command());
        ASSERT_TRUE(pane.WaitForText("program.")) << columns << "\n" << pane.Text();
        const std::vector<std::string> rows = ShownRows(pane.Text());
        for (const std::string& row : rows) EXPECT_LE(Columns(row), static_cast<std::size_t>(columns)) << row;
        EXPECT_TRUE(std::regex_match(Joined(rows),
                                     std::regex("The screen needs at least 80 x [0-9]+ cells; this terminal has " +
                                                std::to_string(columns) +
                                                " x 24\\. Please enlarge it\\. Keys typed until then are "
                                                "dropped; Ctrl-C ends the program\\.")))
            << columns << "\n" << pane.Text();
        pane.Keys({"C-c"});
        ASSERT_TRUE(WaitForEnd()) << columns;
        EXPECT_EQ(Message(), kOriginal);
        unlink((root / "status").c_str());
    }
}

// The process's state as /proc shows it: 'R' running or ready to run, 'S' asleep in a wait.
char ProcessState(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    const std::size_t name_end = line.rfind(')');
    return name_end == std::string::npos || name_end + 2 >= line.size() ? '?' : line[name_end + 2];
}

pid_t FirstChild(pid_t parent) {
    std::ifstream children("/proc/" + std::to_string(parent) + "/task/" + std::to_string(parent) + "/children");
    pid_t child = 0;
    children >> child;
    return child;
}

// While the terminal is too small for the screen, the run waits for a change asleep: looked
// at again and again, it is found asleep most of the time. A run that spins is found running
// or ready to run at nearly every look, loaded machine or not; one that sleeps may now and
// then be caught just woken.
TEST_F(PopupTerminalTest, WhileTheTerminalIsTooSmallTheRunWaitsAsleep) {
    TmuxPane pane(60, 20, "xterm-256color", Command());
    ASSERT_TRUE(pane.WaitForText("Please enlarge it")) << pane.Text();
    const pid_t quilo = FirstChild(std::stoi(pane.Format("#{pane_pid}")));
    ASSERT_GT(quilo, 0);
    const int looks = 40;
    std::string states;
    for (int look = 0; look < looks; ++look) {
        states += ProcessState(quilo);
        Pause(37);
    }
    EXPECT_EQ(states.find('?'), std::string::npos) << "the run is gone: " << states;
    const auto asleep = std::count(states.begin(), states.end(), 'S');
    EXPECT_GT(asleep * 2, looks) << "states seen: " << states;
    pane.Keys({"C-c"});
    ASSERT_TRUE(WaitForEnd()) << pane.Text();
    EXPECT_EQ(Message(), kOriginal);
}

TEST_F(PopupTerminalTest, ATerminalMadeTooSmallTakesNoKeysButCtrlCStillEndsTheRun) {
    std::string taglines = ReadFileBytes(program + "QUILO.TAG");
    TmuxPane pane(80, 24, "xterm-256color", Command());
    ASSERT_TRUE(pane.WaitForText("0001-0003")) << pane.Text();
    pane.Resize(60, 20);
    ASSERT_TRUE(pane.WaitForText("Please enlarge it")) << pane.Text();
    // Del and Enter on the unseen box would delete the first tagline and save the file.
    pane.Keys({"DC", "Enter"});
    Pause(1000);
    EXPECT_FALSE(Ended());
    EXPECT_EQ(ReadFileBytes(program + "QUILO.TAG"), taglines);

    pane.Keys({"C-c"});
    ASSERT_TRUE(WaitForEnd()) << pane.Text();
    EXPECT_EQ(Status(), "130\n");
    EXPECT_EQ(ReadFileBytes(program + "QUILO.TAG"), taglines);
    EXPECT_EQ(Message(), kOriginal);
    EXPECT_EQ(pane.Format("#{alternate_on}"), "0") << "the terminal is given back";
}

TEST_F(PopupTerminalTest, AltWithAKeyLeavesThePickerOpenAndOnlyALoneEscClosesIt) {
    TmuxPane pane(80, 24, "xterm-256color", Command());
    ASSERT_TRUE(pane.WaitForText("0001-0003")) << pane.Text();
    pane.Keys({"M-x", "M-d", "M-Enter", "M-Escape"});
    Pause(500);
    EXPECT_FALSE(Ended()) << "an Alt key closed the picker";
    pane.Keys({"Down"});
    EXPECT_TRUE(pane.WaitForText("0002-0003")) << pane.Text();
    pane.Keys({"Escape"});
    ASSERT_TRUE(WaitForEnd()) << pane.Text();
    EXPECT_EQ(Status(), "0\n");
    EXPECT_EQ(Message(), kOriginal);
}

TEST_F(PopupTerminalTest, EscDelaySetsThePauseThatTellsAltFromEsc) {
    // ESC, then "x" half a second later: within a pause of 3 s that is Alt-x, which the
    // picker ignores.
    TmuxPane pane(80, 24, "xterm-256color", Command("ESCDELAY=3000"));
    ASSERT_TRUE(pane.WaitForText("0001-0003")) << pane.Text();
    pane.Keys({"Escape"});
    Pause(500);
    pane.Keys({"x"});
    Pause(500);
    EXPECT_FALSE(Ended()) << "ESC was taken alone";
    pane.Keys({"Down", "Enter"});
    ASSERT_TRUE(WaitForEnd()) << pane.Text();
    EXPECT_EQ(Message(), kOriginal + Appended({"Second tagline"}, ""));
}

// An ESCDELAY that is no count of milliseconds up to 10000 is not taken: ESC, then "x" half
// a second later, is ESC alone, which closes the picker.
TEST_F(PopupTerminalTest, AnEscDelayThatIsNoPauseUpTo10sLeavesTheShortOne) {
    for (const char* delay : {"3000x", "-3000", "30000", "x"}) {
        TmuxPane pane(80, 24, "xterm-256color", Command(std::string("ESCDELAY=") + delay));
        ASSERT_TRUE(pane.WaitForText("0001-0003")) << delay << "\n" << pane.Text();
        pane.Keys({"Escape"});
        Pause(500);
        pane.Keys({"x"});
        EXPECT_TRUE(WaitForEnd()) << delay << ": ESC was not taken alone";
        EXPECT_EQ(Message(), kOriginal) << delay;
        std::remove((root / "status").c_str());
    }
}

// Over a slow link the bytes of one key may come further apart than the pause: the pause cuts
// the sequence, and what arrives of its rest afterwards becomes no key. Here ESC [ comes,
// the pause passes, and then the "B" of a Down arrow, which the line editor would otherwise
// take as a letter of the tagline.
TEST_F(PopupTerminalTest, TheLateRestOfACutSequenceBecomesNoKey) {
    TmuxPane pane(80, 24, "xterm-256color", Command("ESCDELAY=1500"));
    ASSERT_TRUE(pane.WaitForText("0001-0003")) << pane.Text();
    pane.Keys({"e"});
    ASSERT_TRUE(WaitFor([&] { return pane.Format("#{cursor_flag}") == "1"; })) << "the line editor shows the cursor";
    pane.Bytes("\x1b[");
    Pause(2500);
    pane.Bytes("B");
    Pause(500);
    // Enter ends the editor, the second Enter takes the tagline as it now stands, and the
    // edited file is saved.
    pane.Keys({"Enter"});
    ASSERT_TRUE(WaitFor([&] { return pane.Format("#{cursor_flag}") == "0"; })) << pane.Text();
    pane.Keys({"Enter"});
    ASSERT_TRUE(pane.WaitForText("Save current file?")) << pane.Text();
    pane.Keys({"Enter"});
    ASSERT_TRUE(WaitForEnd()) << pane.Text();
    EXPECT_EQ(Status(), "0\n");
    EXPECT_EQ(Message(), kOriginal + Appended({"First tagline"}, ""));
    EXPECT_NE(ReadFileBytes(program + "QUILO.TAG").find("First tagline\r\n"), std::string::npos);
}

// A lone ESC that ends the run, and the rest of a Down arrow arriving after the pause: it is
// swallowed before the terminal goes back to the shell, which never sees "[B".
TEST_F(PopupTerminalTest, TheLateRestOfACutSequenceNeverReachesTheShell) {
    TmuxPane pane(80, 24, "xterm-256color", "exec /bin/bash --norc --noprofile -i");
    pane.Literal("cd " + root.path + " && ESCDELAY=1500 " + program + "quilo > out");
    pane.Keys({"Enter"});
    ASSERT_TRUE(pane.WaitForText("0001-0003")) << pane.Text();
    pane.Bytes("\x1b");
    Pause(2500);
    pane.Bytes("[B");
    ASSERT_TRUE(WaitFor([&] { return pane.Format("#{alternate_on}") == "0"; })) << pane.Text();
    pane.Literal("echo $? ended$((40 + 2)) > " + root.path + "/status");
    pane.Keys({"Enter"});
    ASSERT_TRUE(WaitForEnd()) << pane.Text();
    EXPECT_EQ(Status(), "0 ended42\n") << pane.Text();
    EXPECT_EQ(pane.Text().find("[B"), std::string::npos) << pane.Text();
    EXPECT_EQ(Message(), kOriginal);
}

TEST_F(PopupTerminalTest, TheTerminalsOwnKeySequencesAreKeys) {
    // This terminal type sends Page Down as ESC [ G, which no common form names.
    WriteTaglines("QUILO.TAG", {"T1", "T2", "T3", "T4", "T5", "T6", "T7", "T8", "T9", "T10",
                                "T11", "T12", "T13", "T14", "T15"});
    TmuxPane pane(80, 25, "cons25", Command());
    ASSERT_TRUE(pane.WaitForText("0001-0015")) << pane.Text();
    // A page down from the top of 15 entries in 12 rows shows entries 4..15.
    pane.Bytes("\x1b[G");
    Pause(300);
    pane.Keys({"Enter"});
    ASSERT_TRUE(WaitForEnd()) << pane.Text();
    EXPECT_EQ(Message(), kOriginal + Appended({"T4"}, ""));
}

TEST_F(PopupTerminalTest, CtrlLDrawsTheScreenAgain) {
    TmuxPane pane(80, 24, "xterm-256color", Command());
    ASSERT_TRUE(pane.WaitForText("0001-0003")) << pane.Text();
    // Another program writes over the picker.
    int tty = open(pane.Format("#{pane_tty}").c_str(), O_WRONLY);
    ASSERT_GE(tty, 0);
    std::string noise = "\x1b[8;10HNOISE FROM ELSEWHERE";
    ASSERT_EQ(write(tty, noise.data(), noise.size()), static_cast<ssize_t>(noise.size()));
    close(tty);
    ASSERT_TRUE(pane.WaitForText("NOISE FROM ELSEWHERE")) << pane.Text();

    pane.Keys({"C-l"});
    EXPECT_TRUE(WaitFor([&] { return pane.Text().find("NOISE") == std::string::npos; }))
        << pane.Text();
    EXPECT_NE(pane.Text().find("Third tagline"), std::string::npos) << pane.Text();
    pane.Keys({"Escape"});
    ASSERT_TRUE(WaitForEnd());
    EXPECT_EQ(Message(), kOriginal);
}

TEST_F(PopupTerminalTest, WithoutColoursTheBarStillStandsOutFromTheWindow) {
    // A bar with a background of its own: in reverse video like the window.
    WriteIni({"AddToTearline=tear", "Tearline=FALSE", "MsgScan=FALSE", "Rev=23", "RevBar=48"});
    TmuxPane pane(80, 24, "vt100", Command());
    ASSERT_TRUE(pane.WaitForText("0001-0003")) << pane.Text();
    Pane cells = pane.Cells();
    ASSERT_GE(cells.size(), 7u);
    ASSERT_GE(cells[5].size(), 12u);
    ASSERT_GE(cells[6].size(), 12u);
    // Row 6 holds the bar on the first tagline, row 7 the window's second one.
    EXPECT_EQ(cells[5][2].glyph, "i");
    EXPECT_EQ(cells[6][2].glyph, "e");
    EXPECT_FALSE(LookOf(cells[5][2]) == LookOf(cells[6][2])) << "the bar looks like the window";
    EXPECT_FALSE(LookOf(cells[5][60]) == LookOf(cells[6][60])) << "the bar's blanks";
    pane.Keys({"Escape"});
    ASSERT_TRUE(WaitForEnd());
}

// NO_COLOR on a terminal with colours: not one cell has a colour, and the bar stands out
// from the window as on a terminal without them.
TEST_F(PopupTerminalTest, NoColorDrawsWithoutColoursAndTheBarStillStandsOut) {
    WriteIni({"AddToTearline=tear", "Tearline=FALSE", "MsgScan=FALSE", "Rev=23", "RevBar=48"});
    for (const char* value : {"1", ""}) {
        SCOPED_TRACE(std::string("NO_COLOR=") + value);
        TmuxPane pane(80, 24, "xterm-256color", Command(std::string("NO_COLOR=") + value));
        ASSERT_TRUE(pane.WaitForText("0001-0003")) << pane.Text();
        Pane cells = pane.Cells();
        ASSERT_GE(cells.size(), 7u);
        ASSERT_GE(cells[5].size(), 61u);
        ASSERT_GE(cells[6].size(), 61u);
        bool coloured = false;
        for (const auto& row : cells)
            for (const PaneCell& cell : row) coloured = coloured || cell.foreground != -1 || cell.background != -1;
        // An empty NO_COLOR asks for nothing.
        EXPECT_EQ(coloured, *value == '\0');
        EXPECT_EQ(cells[5][2].glyph, "i");
        EXPECT_EQ(cells[6][2].glyph, "e");
        if (*value != '\0') {
            EXPECT_FALSE(LookOf(cells[5][2]) == LookOf(cells[6][2])) << "the bar looks like the window";
            EXPECT_FALSE(LookOf(cells[5][60]) == LookOf(cells[6][60])) << "the bar's blanks";
        }
        pane.Keys({"Escape"});
        ASSERT_TRUE(WaitForEnd());
        unlink((root / "status").c_str());
    }
}

// A terminal the screen cannot be shown on is refused before any key is read: a line on
// standard error that names the problem, broken to the terminal's width, and an exit code
// of its own, not the one of the end of key input.
TEST_F(PopupTerminalTest, ATerminalTheScreenCannotBeShownOnIsRefusedWithALine) {
    struct Case {
        const char* term;  // nullptr: TERM unset
        int columns;
        std::string line;
    };
    const std::string advice = "so the screen cannot be shown; set TERM to the type of this terminal";
    const Case cases[] = {
        {"dumb", 80, kBoxGlyph + " Error: the terminal type \"dumb\" cannot move the cursor, " + advice},
        {"dumb", 40, kBoxGlyph + " Error: the terminal type \"dumb\" cannot move the cursor, " + advice},
        {"no-such-terminal", 80, kBoxGlyph + " Error: the terminal type \"no-such-terminal\" is not known, " + advice},
        {nullptr, 80, kBoxGlyph + " Error: TERM is not set, " + advice},
        {"", 80, kBoxGlyph + " Error: TERM is not set, " + advice},
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.term == nullptr ? "unset" : c.term) + " at " + std::to_string(c.columns);
        unlink((root / "status").c_str());
        const std::string environment = c.term == nullptr ? "unset TERM; " : "TERM='" + std::string(c.term) + "'; ";
        // The shell stays, so that the pane shows the run's last lines and nothing of its own.
        TmuxPane pane(c.columns, 24, "", environment + Command() + "; exec sleep 600");
        ASSERT_TRUE(WaitForEnd()) << what << "\n" << pane.Text();
        // The pane may show the line a little after the run has ended.
        WaitFor([&] { return Joined(ShownRows(pane.Text())) == c.line; });
        EXPECT_EQ(Status(), "254\n") << what;
        EXPECT_EQ(ReadFileBytes(root / "out"), "") << what << ": the refusal is no console text";
        const std::vector<std::string> rows = ShownRows(pane.Text());
        for (const std::string& row : rows)
            EXPECT_LE(Columns(row), static_cast<std::size_t>(c.columns)) << what << "\n" << pane.Text();
        EXPECT_EQ(Joined(rows), c.line) << what << "\n" << pane.Text();
        EXPECT_EQ(Message(), kOriginal) << what;
    }
}

TEST_F(PopupTerminalTest, CursorShapesAreSentOnlyWhereTheTerminalHasThem) {
    struct Case {
        const char* term;
        bool shapes;  // whether its terminfo entry names the cursor style sequence
    };
    for (const Case& c : {Case{"screen", false}, Case{"xterm-256color", true}}) {
        const char* term = c.term;
        unlink((root / "status").c_str());
        unlink((root / "go").c_str());
        // The pop-up starts once its output is recorded.
        TmuxPane pane(80, 24, term,
                      "until [ -e " + root.path + "/go ]; do sleep 0.05; done; " + Command());
        pane.RecordOutput(root / "tty");
        WriteFileBytes(root / "go", "");
        ASSERT_TRUE(pane.WaitForText("0001-0003")) << term << "\n" << pane.Text();
        // The line editor shows the insert cursor, then Ins the overwrite cursor.
        pane.Keys({"e"});
        Pause(300);
        pane.Keys({"IC"});
        Pause(300);
        pane.Keys({"Escape"});
        Pause(300);
        pane.Keys({"Escape"});
        ASSERT_TRUE(WaitForEnd()) << term;
        std::string output = ReadFileBytes(root / "tty");
        EXPECT_FALSE(output.empty()) << term;
        // Underline for insert, block for overwrite.
        EXPECT_EQ(output.find("\x1b[4 q") != std::string::npos, c.shapes) << term;
        EXPECT_EQ(output.find("\x1b[2 q") != std::string::npos, c.shapes) << term;
        if (!c.shapes) {
            EXPECT_FALSE(std::regex_search(output, std::regex("\x1b\\[[0-9]* q"))) << term;
        }
    }
}

// A run that only hid the cursor gives it back as the user had it: no cursor style, no
// change of blinking, no "normal cursor" that would also reset them; only the hiding undone.
TEST_F(PopupTerminalTest, ARunThatChangedNoCursorShapeSendsNone) {
    struct Case {
        const char* term;
        const char* normal_cursor;  // what the terminal's normal-cursor sequence begins with
    };
    for (const Case& c : {Case{"xterm-256color", "\x1b[?12l"}, Case{"screen", "\x1b[34h"}}) {
        WriteMessage(kOriginal);
        unlink((root / "status").c_str());
        unlink((root / "go").c_str());
        unlink((root / "tty").c_str());
        // The pop-up starts once its output is recorded.
        TmuxPane pane(80, 24, c.term, "until [ -e " + root.path + "/go ]; do sleep 0.05; done; " + Command());
        pane.RecordOutput(root / "tty");
        WriteFileBytes(root / "go", "");
        ASSERT_TRUE(pane.WaitForText("0001-0003")) << c.term << "\n" << pane.Text();
        pane.Keys({"Down"});
        ASSERT_TRUE(pane.WaitForText("0002-0003")) << c.term << "\n" << pane.Text();
        pane.Keys({"Enter"});
        ASSERT_TRUE(WaitForEnd()) << c.term;
        EXPECT_EQ(Message(), kOriginal + Appended({"Second tagline"}, "")) << c.term;
        // The recording may lag behind the pane: it is whole once the alternate screen ends.
        ASSERT_TRUE(WaitFor([&] { return ReadFileBytes(root / "tty").find("\x1b[?1049l") != std::string::npos; }))
            << c.term;
        const std::string output = ReadFileBytes(root / "tty");
        EXPECT_FALSE(std::regex_search(output, std::regex("\x1b\\[[0-9]* q"))) << c.term << ": a cursor style";
        EXPECT_EQ(output.find("\x1b[?12"), std::string::npos) << c.term << ": blinking changed";
        EXPECT_EQ(output.find(c.normal_cursor), std::string::npos) << c.term << ": the normal cursor";
        const std::size_t hidden = output.find("\x1b[?25l");
        ASSERT_NE(hidden, std::string::npos) << c.term;
        EXPECT_NE(output.find("\x1b[?25h", hidden), std::string::npos) << c.term << ": the cursor stays hidden";
    }
}

// Where the terminal has no alternate screen, the picture does not stay behind: what the
// run drew is cleared as it gives the terminal back.
TEST_F(PopupTerminalTest, WithoutAnAlternateScreenThePictureIsClearedAtTheEnd) {
    for (const char* term : {"vt100", "linux", "xterm-256color"}) {
        WriteMessage(kOriginal);
        unlink((root / "status").c_str());
        TmuxPane pane(80, 24, term, Command());
        ASSERT_TRUE(pane.WaitForText("0001-0003")) << term << "\n" << pane.Text();
        ASSERT_TRUE(pane.WaitForText("^Home/^End")) << term << "\n" << pane.Text();
        pane.Keys({"Escape"});
        ASSERT_TRUE(WaitForEnd()) << term;
        EXPECT_TRUE(WaitFor([&] {
            const std::string text = pane.Text();
            return text.find("0001-0003") == std::string::npos && text.find("First tagline") == std::string::npos;
        })) << term << "\n" << pane.Text();
        EXPECT_EQ(Message(), kOriginal) << term;
    }
}

TEST_F(PopupTerminalTest, AfterCtrlZAndFgThePickerIsShownAndTakesKeysAgain) {
    TmuxPane pane(80, 24, "xterm-256color", "exec /bin/bash --norc --noprofile -i");
    // One job of its own, so that the shell takes up nothing else when it stops.
    pane.Literal("cd " + root.path + " && " + program + "quilo > out");
    pane.Keys({"Enter"});
    ASSERT_TRUE(pane.WaitForText("0001-0003")) << pane.Text();
    pane.Keys({"C-z"});
    ASSERT_TRUE(pane.WaitForText("Stopped")) << pane.Text();
    EXPECT_EQ(pane.Format("#{alternate_on}"), "0") << "the terminal is given back";
    pane.Literal("fg");
    pane.Keys({"Enter"});
    ASSERT_TRUE(pane.WaitForText("0001-0003")) << pane.Text();
    pane.Keys({"Down"});
    EXPECT_TRUE(pane.WaitForText("0002-0003")) << pane.Text();
    pane.Keys({"Enter"});
    ASSERT_TRUE(WaitFor([&] { return !Message().empty() && Message() != kOriginal; }));
    pane.Literal("echo $? > " + root.path + "/status");
    pane.Keys({"Enter"});
    ASSERT_TRUE(WaitForEnd()) << pane.Text();
    EXPECT_EQ(Status(), "0\n");
    EXPECT_EQ(Message(), kOriginal + Appended({"Second tagline"}, ""));
}

}  // namespace
