// The console on standard output and standard input, through C's stdio on the output side,
// so that every writer of standard output in the program shares one buffer and one order.
#include "platform/terminal/console.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/terminal/terminal_restore.h"
#include "platform/text/codepage.h"

namespace {

bool g_at_line_start = true;
void (*g_hand_over)() = nullptr;
// The line standard output has begun and not ended (a question waiting for its answer), as
// the terminal got it, and the count of continues after a stop when it last stood whole on
// the terminal.
std::string g_unfinished_line;
int g_continues_seen = 0;

// What stands on the line from its start: a carriage return starts it again.
void TrackUnfinishedLine(std::string_view written) {
    std::size_t line_end = written.find_last_of("\r\n");
    if (line_end == std::string_view::npos) {
        g_unfinished_line += written;
    } else {
        g_unfinished_line.assign(written.substr(line_end + 1));
    }
    g_continues_seen = ForegroundContinues();
}

void HandOver() {
    if (g_hand_over != nullptr) g_hand_over();
}

// Bell, backspace, tab, line feed and carriage return act on the console as under DOS; every
// other byte shows as its code page glyph (ESC included, so no byte can steer the terminal).
bool IsConsoleControl(unsigned char c) { return c == 7 || c == 8 || c == 9 || c == 10 || c == 13; }

// Console text as the terminal takes it: UTF-8, the control bytes as they are.
std::string TerminalBytes(std::string_view cp437) {
    std::string out;
    out.reserve(cp437.size() + 8);
    std::size_t run = 0;
    for (std::size_t i = 0; i <= cp437.size(); ++i) {
        if (i < cp437.size() && !IsConsoleControl(static_cast<unsigned char>(cp437[i]))) continue;
        out += Cp437ToUtf8(cp437.substr(run, i - run));
        if (i < cp437.size()) out += cp437[i];
        run = i + 1;
    }
    return out;
}

}  // namespace

void SetConsoleHandOver(void (*hand_over)()) { g_hand_over = hand_over; }

void ConsoleWrite(std::string_view cp437) {
    if (cp437.empty()) return;
    HandOver();
    const std::string out = TerminalBytes(cp437);
    std::fwrite(out.data(), 1, out.size(), stdout);
    TrackUnfinishedLine(out);
    g_at_line_start = cp437.back() == '\n';
}

void ConsoleWriteLine(std::string_view cp437) {
    HandOver();
    ConsoleWrite(cp437);
    std::fputc('\n', stdout);
    TrackUnfinishedLine("\n");
    g_at_line_start = true;
}

void ConsoleFlush() { std::fflush(stdout); }

void ConsoleErrorLine(std::string_view cp437) {
    HandOver();
    if (!g_at_line_start) std::fputc('\n', stdout);
    TrackUnfinishedLine("\n");
    g_at_line_start = true;
    std::fflush(stdout);
    const std::string out = TerminalBytes(cp437) + "\n";
    std::fwrite(out.data(), 1, out.size(), stderr);
    std::fflush(stderr);
}

bool ConsoleAtLineStart() { return g_at_line_start; }

void ConsoleAskAgainAfterStop() {
    int continues = ForegroundContinues();
    if (continues == g_continues_seen) return;
    g_continues_seen = continues;
    if (g_unfinished_line.empty() || !StdoutIsTerminal()) return;
    std::fwrite(g_unfinished_line.data(), 1, g_unfinished_line.size(), stdout);
    std::fflush(stdout);
}

namespace {

// Waits for the typed line on a terminal, showing the question again after a stop and fg.
void AwaitTypedLine() {
    if (!StdinIsTerminal()) return;
    pollfd wanted{STDIN_FILENO, POLLIN, 0};
    for (;;) {
        ConsoleAskAgainAfterStop();
        int ready = poll(&wanted, 1, -1);
        if (ready > 0 || (ready < 0 && errno != EINTR)) return;
    }
}

}  // namespace

int ConsoleReadByte() {
    unsigned char c;
    for (;;) {
        ssize_t got = read(STDIN_FILENO, &c, 1);
        if (got == 1) return c;
        if (got < 0 && errno == EINTR) continue;
        return -1;
    }
}

bool ConsoleReadLine(Text& line) {
    HandOver();
    line.Clear();
    // A question printed without its line end must be seen before the answer is typed.
    ConsoleFlush();
    if (StdinIsTerminal()) WatchForegroundContinues();
    std::string utf8;
    bool any = false;
    bool line_end = false;
    for (;;) {
        AwaitTypedLine();
        int c = ConsoleReadByte();
        if (c < 0) break;
        any = true;
        if (c == '\n') {
            line_end = true;
            break;
        }
        utf8 += static_cast<char>(c);
    }
    if (!any) return false;
    if (!utf8.empty() && utf8.back() == '\r') utf8.pop_back();
    line = Utf8ToCp437(utf8);
    // The answer's line end was echoed by the terminal or is not shown at all; an answer that
    // Ctrl-D ended on the terminal has none, so the console ends its line.
    if (!line_end && StdinIsTerminal() && StdoutIsTerminal()) std::fputc('\n', stdout);
    TrackUnfinishedLine("\n");
    g_at_line_start = true;
    return true;
}

void ConsoleClearScreen() {
    HandOver();
    if (!StdoutIsTerminal()) return;
    // Home the cursor, then erase the whole screen: the clear sequence of ANSI terminals.
    std::fputs("\x1b[H\x1b[2J", stdout);
    std::fflush(stdout);
    TrackUnfinishedLine("\n");
    g_at_line_start = true;
}

bool StdoutIsTerminal() { return isatty(STDOUT_FILENO) == 1; }
bool StdinIsTerminal() { return isatty(STDIN_FILENO) == 1; }
