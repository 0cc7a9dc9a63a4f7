/*
 * Drives a terminal by running the tmux client once per request against a private server. The
 * constructor starts a detached session, and later requests reach it through the same socket name
 * until the destructor kills the server. Captured text comes back either as plain rows or, parsed
 * from its colour sequences, as cells. The program in the pane runs on its own schedule, so
 * callers poll for what they expect instead of reading once.
 */
#include "tests/screen/tmux_pane.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "tests/support/program_run.h"

namespace {

const char* const kTmux = "/usr/bin/tmux";

// Applies one SGR sequence to the running state; codes it does not know are passed over. For
// example, "1;33;44" sets bold, foreground 3 and background 4.
void ApplyGraphicRendition(const std::string& parameters, PaneCell& state) {
    std::vector<int> codes;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = parameters.find(';', start);
        // An empty parameter counts as 0, so a bare ESC[m resets. On the last one end is npos, and
        // substr cuts the huge length down to what is left.
        std::string code = parameters.substr(start, end - start);
        codes.push_back(code.empty() ? 0 : std::stoi(code));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    for (std::size_t i = 0; i < codes.size(); ++i) {
        int code = codes[i];
        if (code == 0) state = PaneCell{};
        else if (code == 1) state.bold = true;
        else if (code == 4) state.underline = true;
        else if (code == 7) state.reverse = true;
        else if (code == 22) state.bold = false;
        else if (code == 24) state.underline = false;
        else if (code == 27) state.reverse = false;
        else if (code >= 30 && code <= 37) state.foreground = code - 30;
        else if (code == 39) state.foreground = -1;
        else if (code >= 40 && code <= 47) state.background = code - 40;
        else if (code == 49) state.background = -1;
        else if (code >= 90 && code <= 97) state.foreground = code - 90 + 8;
        else if (code >= 100 && code <= 107) state.background = code - 100 + 8;
        else if ((code == 38 || code == 48) && i + 2 < codes.size() && codes[i + 1] == 5) {
            (code == 38 ? state.foreground : state.background) = codes[i + 2];
            // Skips the 5 and the colour number, which would otherwise be read as codes of their
            // own: in 38;5;1 the 1 would switch on bold.
            i += 2;
        }
    }
}

}  // namespace

// The state carries over from row to row, as a sequence holds until another changes it. Each line
// end opens a new row, so a capture that ends in one yields an extra empty row at the end.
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
            // If the sequence is cut off, end is the text's size and this step ends the loop.
            i = end + 1;
        } else if (c == 0x1B) {
            i += 2;
        } else {
            // The lead byte gives the UTF-8 length: 0xE2, which starts a box character, means 3
            // bytes. One character becomes one cell whatever its width on the screen.
            std::size_t length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
            PaneCell cell = state;
            cell.glyph = text.substr(i, length);
            pane.back().push_back(cell);
            i += length;
        }
    }
    return pane;
}

int Foreground(const PaneCell& cell) {
    // The default -1 and colours from 8 up pass unchanged; bold lifts only 0 to 7, so bold 3
    // becomes 11.
    if (cell.foreground < 0 || cell.foreground >= 8) return cell.foreground;
    return cell.foreground + (cell.bold ? 8 : 0);
}

bool WaitFor(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (;;) {
        // Tested before the clock, so the condition is tried at least once and again after the
        // last sleep.
        if (condition()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

bool TmuxInstalled() { return PathExists(kTmux); }

std::vector<std::string> PaneRows(const std::string& text) {
    std::vector<std::string> rows;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string row = text.substr(start, end - start);
        // For a row of blanks find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole
        // row is erased.
        row.erase(row.find_last_not_of(' ') + 1);
        rows.push_back(row);
        start = end + 1;
    }
    return rows;
}

TmuxPane::TmuxPane(int columns, int rows, const std::string& term, const std::string& command) {
    static int panes = 0;
    // The process id separates test programs running at once, the counter the panes within one
    // program.
    socket_ = "quilo-screen-" + std::to_string(getpid()) + "-" + std::to_string(++panes);
    std::string inner = term.empty() ? command : "TERM=" + term + "; export TERM; " + command;
    Run({"new-session", "-d", "-x", std::to_string(columns), "-y", std::to_string(rows), "-s",
         "test", inner});
    // Without this the pane would close with its command and leave nothing to capture.
    Run({"set-option", "-w", "-t", "test", "remain-on-exit", "on"});
    // A detached session follows its window size, not the size of a client.
    Run({"set-option", "-w", "-t", "test", "window-size", "manual"});
}

TmuxPane::~TmuxPane() { Run({"kill-server"}); }

// The socket and the empty configuration come before the command, as they are options of tmux
// itself; the user's own settings are thus not loaded. The exit status is not passed on, so a
// failed request shows only in the text returned.
std::string TmuxPane::Run(std::vector<std::string> args) const {
    ProgramRun run;
    run.args = {"-L", socket_, "-f", "/dev/null"};
    run.args.insert(run.args.end(), args.begin(), args.end());
    run.timeout_seconds = 20;
    return RunProgram(kTmux, run).out;
}

std::string TmuxPane::Text() const { return Run({"capture-pane", "-p", "-t", "test"}); }

Pane TmuxPane::Cells() const { return ParseCapture(Run({"capture-pane", "-e", "-p", "-t", "test"})); }

bool TmuxPane::WaitForText(const std::string& text) const {
    return WaitFor([&] { return Text().find(text) != std::string::npos; });
}

void TmuxPane::Keys(const std::vector<std::string>& keys) const {
    std::vector<std::string> args{"send-keys", "-t", "test"};
    args.insert(args.end(), keys.begin(), keys.end());
    Run(args);
}

// With -l tmux looks up no key names: "Enter" is typed as five letters.
void TmuxPane::Literal(const std::string& text) const { Run({"send-keys", "-t", "test", "-l", text}); }

void TmuxPane::Bytes(const std::string& bytes) const {
    std::vector<std::string> args{"send-keys", "-t", "test", "-H"};
    // The unsigned type keeps bytes from 0x80 up at two digits; a negative char would be
    // sign-extended and not fit in hex.
    for (unsigned char byte : bytes) {
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02x", byte);
        args.push_back(hex);
    }
    Run(args);
}

void TmuxPane::Resize(int columns, int rows) const {
    Run({"resize-window", "-t", "test", "-x", std::to_string(columns), "-y", std::to_string(rows)});
}

std::string TmuxPane::Format(const std::string& format) const {
    std::string value = Run({"display-message", "-p", "-t", "test", format});
    if (!value.empty() && value.back() == '\n') value.pop_back();
    return value;
}

// The -o makes this a toggle: a second call on the same pane closes the pipe. The path goes into a
// shell command unquoted, so it must hold no blanks or shell characters.
void TmuxPane::RecordOutput(const std::string& path) const {
    Run({"pipe-pane", "-o", "-t", "test", "cat >> " + path});
}
