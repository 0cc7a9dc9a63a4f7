// The renderer in a real terminal: tmux at 80 x 25 runs the probe's window, and the pane's
// cells must hold the box characters in the PC colours as the terminal numbers them.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <thread>

#include "tests/support/program_run.h"

namespace {

const char* const kTmux = "/usr/bin/tmux";

struct PaneCell {
    std::string glyph;
    int foreground = -1;  // terminal colour 0..15, -1 for the default
    int background = -1;
    bool bold = false;
};
using Pane = std::vector<std::vector<PaneCell>>;

void ApplyGraphicRendition(const std::string& parameters, PaneCell& state) {
    std::vector<int> codes;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = parameters.find(';', start);
        std::string code = parameters.substr(start, end - start);
        codes.push_back(code.empty() ? 0 : std::stoi(code));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    for (std::size_t i = 0; i < codes.size(); ++i) {
        int code = codes[i];
        if (code == 0) state = PaneCell{};
        else if (code == 1) state.bold = true;
        else if (code == 22) state.bold = false;
        else if (code >= 30 && code <= 37) state.foreground = code - 30;
        else if (code == 39) state.foreground = -1;
        else if (code >= 40 && code <= 47) state.background = code - 40;
        else if (code == 49) state.background = -1;
        else if (code >= 90 && code <= 97) state.foreground = code - 90 + 8;
        else if (code >= 100 && code <= 107) state.background = code - 100 + 8;
        else if ((code == 38 || code == 48) && i + 2 < codes.size() && codes[i + 1] == 5) {
            (code == 38 ? state.foreground : state.background) = codes[i + 2];
            i += 2;
        }
    }
}

// capture-pane -e output: text with SGR sequences, one line per row.
Pane ParseCapture(const std::string& text) {
    Pane pane(1);
    PaneCell state;
    for (std::size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\n') {
            pane.emplace_back();
            ++i;
        } else if (c == 0x1B && i + 1 < text.size() && text[i + 1] == '[') {
            std::size_t end = i + 2;
            while (end < text.size() && (text[end] < 0x40 || text[end] > 0x7E)) ++end;
            if (end < text.size() && text[end] == 'm')
                ApplyGraphicRendition(text.substr(i + 2, end - i - 2), state);
            i = end + 1;
        } else if (c == 0x1B) {
            i += 2;
        } else {
            std::size_t length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
            PaneCell cell = state;
            cell.glyph = text.substr(i, length);
            pane.back().push_back(cell);
            i += length;
        }
    }
    return pane;
}

// The cell's foreground as 0..15, with bold standing for the bright half on 8 colours.
int Foreground(const PaneCell& cell) {
    if (cell.foreground < 0 || cell.foreground >= 8) return cell.foreground;
    return cell.foreground + (cell.bold ? 8 : 0);
}

struct Expected {
    int column, row;
    const char* glyph;
    int foreground, background;  // terminal colours: ANSI red 1, blue 4
    const char* what;
};

class TmuxServer {
public:
    TmuxServer() : socket_("quilo-screen-" + std::to_string(getpid())) {}
    ~TmuxServer() { Run({"kill-server"}); }
    TmuxServer(const TmuxServer&) = delete;
    TmuxServer& operator=(const TmuxServer&) = delete;

    std::string Run(std::vector<std::string> args) const {
        ProgramRun run;
        run.args = {"-L", socket_, "-f", "/dev/null"};
        run.args.insert(run.args.end(), args.begin(), args.end());
        run.timeout_seconds = 20;
        return RunProgram(kTmux, run).out;
    }

private:
    std::string socket_;
};

bool WaitFor(const std::function<bool()>& condition) {
    for (int i = 0; i < 100; ++i) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

TEST(TerminalTest, AFramedWindowShowsItsBoxCharactersAndColoursAndAKeyEndsIt) {
    if (!PathExists(kTmux)) GTEST_SKIP() << "tmux is not installed";
    TempDir directory;
    std::string probe = directory / "screen_probe";
    WriteFileBytes(probe, ReadFileBytes(BuiltProgram("screen_probe")));
    chmod(probe.c_str(), 0755);
    TmuxServer tmux;
    tmux.Run({"new-session", "-d", "-x", "80", "-y", "25", "-s", "probe",
              "cd " + directory.path + " && ./screen_probe window > out; echo $? > status"});
    tmux.Run({"set-option", "-w", "-t", "probe", "remain-on-exit", "on"});
    auto capture = [&] { return tmux.Run({"capture-pane", "-e", "-p", "-t", "probe"}); };

    ASSERT_TRUE(WaitFor([&] { return capture().find("Help") != std::string::npos; })) << capture();
    std::string text = capture();
    Pane pane = ParseCapture(text);
    ASSERT_GE(pane.size(), 25u) << text;

    const Expected cells[] = {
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
    for (const Expected& cell : cells) {
        ASSERT_LE(static_cast<std::size_t>(cell.column), pane[cell.row - 1].size()) << cell.what;
        const PaneCell& shown = pane[cell.row - 1][cell.column - 1];
        EXPECT_EQ(shown.glyph, cell.glyph) << cell.what;
        EXPECT_EQ(Foreground(shown), cell.foreground) << cell.what;
        EXPECT_EQ(shown.background, cell.background) << cell.what;
    }
    EXPECT_EQ(tmux.Run({"display-message", "-p", "-t", "probe", "#{cursor_flag}"}), "0\n")
        << "the hidden cursor shows";

    tmux.Run({"send-keys", "-t", "probe", "x"});
    ASSERT_TRUE(WaitFor([&] { return PathExists(directory / "status"); }));
    EXPECT_EQ(ReadFileBytes(directory / "status"), "0\n");
    EXPECT_EQ(ReadFileBytes(directory / "out"), "78/2D\nend hook ran\n");
    EXPECT_EQ(tmux.Run({"display-message", "-p", "-t", "probe", "#{alternate_on}"}), "0\n")
        << "the terminal is given back";
}

}  // namespace
