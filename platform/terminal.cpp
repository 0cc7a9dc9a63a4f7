// The renderer: ncursesw on the controlling terminal, so that standard output stays free for
// console text. It keeps a copy of what it drew and draws only the cells that changed.
#include "platform/terminal.h"

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include "platform/codepage.h"
#include "platform/console.h"
#include "platform/runtime.h"
#include "platform/video.h"

// Last: term.h defines names such as "lines" and "columns" as macros.
#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>
#include <ncursesw/term.h>

namespace {

FILE* tty_file = nullptr;
int tty_fd = -1;
SCREEN* terminal_screen = nullptr;
bool shown = false;
bool colour = false;
bool bright_colours = false;  // 16 colours: bright foregrounds as colours, not as bold

VideoCell drawn[kScreenRows][kScreenColumns];
bool drawn_valid = false;

enum class CursorLook { kUnknown, kHidden, kUnderline, kBlock };
CursorLook drawn_look = CursorLook::kUnknown;

volatile std::sig_atomic_t resized = 0;
constexpr int kEndSignals[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction previous_actions[3];

// PC colour numbers (blue 1, red 4) against the terminal's (ANSI red 1, blue 4).
constexpr short kPcToTerminal[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                    COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// DECSCUSR styles: steady block and steady underline.
constexpr int kBlockStyle = 2;
constexpr int kUnderlineStyle = 4;

int WriteTtyByte(int byte) { return std::fputc(byte, tty_file); }

const char* Capability(const char* name) {
    char* value = tigetstr(const_cast<char*>(name));
    if (value == nullptr || value == reinterpret_cast<char*>(-1)) return nullptr;
    return value;
}

// The cursor style sequence (DECSCUSR): the terminal's own, or the common one for the
// families that understand it without saying so (tmux runs as "screen" by default).
const char* CursorStyleSequence() {
    const char* style = Capability("Ss");
    if (style != nullptr) return style;
    static const char kCommonStyle[] = "\x1b[%p1%d q";
    const char* type = termname();
    if (type == nullptr) return nullptr;
    for (const char* family : {"xterm", "tmux", "screen", "rxvt", "vte", "alacritty", "kitty"})
        if (std::strncmp(type, family, std::strlen(family)) == 0) return kCommonStyle;
    return nullptr;
}

// The terminal's cursor styles where it has them (underline for a thin cursor, block for a
// tall one); otherwise normal and very visible.
void ApplyCursorLook(CursorLook look) {
    if (look == drawn_look) return;
    drawn_look = look;
    if (look == CursorLook::kHidden) {
        curs_set(0);
        return;
    }
    const char* style = CursorStyleSequence();
    if (style != nullptr) {
        curs_set(1);
        tputs(tiparm(style, look == CursorLook::kBlock ? kBlockStyle : kUnderlineStyle), 1,
              WriteTtyByte);
    } else {
        curs_set(look == CursorLook::kBlock ? 2 : 1);
    }
}

void ResetCursorStyle() {
    const char* style = CursorStyleSequence();
    if (style == nullptr) return;
    const char* reset = Capability("Se");
    tputs(reset != nullptr ? reset : tiparm(style, 0), 1, WriteTtyByte);
    std::fflush(tty_file);
}

// The BIOS cursor shape as the terminal shows it: bit 5 of the start line (or 0000h in the
// monochrome mode) hides it; a shape of half the cell's scan lines or more is a block.
CursorLook LookOfShape(std::uint16_t shape, std::uint8_t mode) {
    int start = shape >> 8;
    int end = shape & 0xFF;
    if ((start & 0x20) != 0 || (mode == 7 && shape == 0)) return CursorLook::kHidden;
    int cell_lines = mode == 7 ? 14 : 8;
    return (end - start + 1) * 2 >= cell_lines ? CursorLook::kBlock : CursorLook::kUnderline;
}

void DrawCell(int row, int column, VideoCell cell) {
    wchar_t glyph[2] = {static_cast<wchar_t>(kCp437ToUnicode[cell.character]), 0};
    int foreground = cell.attribute & 0x0F;
    int background = (cell.attribute >> 4) & 0x07;
    attr_t attributes = (cell.attribute & 0x80) != 0 ? A_BLINK : A_NORMAL;
    int pair = 0;
    if (colour) {
        int terminal_foreground = kPcToTerminal[foreground & 7];
        if ((foreground & 8) != 0) {
            if (bright_colours) terminal_foreground += 8;
            else attributes |= A_BOLD;
        }
        pair = alloc_pair(terminal_foreground, kPcToTerminal[background]);
        if (pair < 0) pair = 0;
    } else {
        if (background != 0) attributes |= A_REVERSE;
        if ((foreground & 8) != 0) attributes |= A_BOLD;
    }
    cchar_t character;
    setcchar(&character, glyph, attributes, 0, &pair);
    mvadd_wch(row, column, &character);
}

void ShowTooSmall() {
    erase();
    std::string needs = "The screen needs at least 80 x 25 cells;";
    std::string has = "this terminal has " + std::to_string(COLS) + " x " + std::to_string(LINES) +
                      ". Please enlarge it.";
    mvaddnstr(0, 0, needs.c_str(), COLS);
    if (LINES > 1) mvaddnstr(1, 0, has.c_str(), COLS);
    drawn_valid = false;
    ApplyCursorLook(CursorLook::kHidden);
    refresh();
}

void FollowResize() {
    resized = 0;
    winsize size{};
    if (ioctl(tty_fd, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0)
        resize_term(size.ws_row, size.ws_col);
    clear();
    drawn_valid = false;
}

void OnResize(int) { resized = 1; }

void OnEndSignal(int signal_number) {
    // Give the terminal back, then let the signal do what it did before.
    if (terminal_screen != nullptr && shown) {
        ResetCursorStyle();
        endwin();
        shown = false;
    }
    for (std::size_t i = 0; i < std::size(kEndSignals); ++i)
        if (kEndSignals[i] == signal_number)
            sigaction(signal_number, &previous_actions[i], nullptr);
    std::raise(signal_number);
}

void InstallSignals() {
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    action.sa_handler = OnResize;
    sigaction(SIGWINCH, &action, nullptr);
    for (std::size_t i = 0; i < std::size(kEndSignals); ++i) {
        sigaction(kEndSignals[i], nullptr, &previous_actions[i]);
        if (previous_actions[i].sa_handler == SIG_IGN) continue;
        action.sa_handler = OnEndSignal;
        sigaction(kEndSignals[i], &action, nullptr);
    }
}

void CloseAtExit() { TerminalLeave(); }

// Wide characters need a UTF-8 locale; the environment's when it is one, else C.UTF-8.
void ChooseUtf8Locale() {
    std::setlocale(LC_CTYPE, "");
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
}

void OpenScreen() {
    ChooseUtf8Locale();
    InstallSignals();
    terminal_screen = newterm(nullptr, tty_file, tty_file);
    if (terminal_screen == nullptr) {
        std::string type = std::getenv("TERM") != nullptr ? std::getenv("TERM") : "";
        ConsoleWriteLine("\xFE Error: the terminal type \"" + type + "\" is not known; set TERM");
        ProgramExit(255);
    }
    set_term(terminal_screen);
    cbreak();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    // Ctrl-S and Ctrl-Q are keys here, not flow control.
    termios modes{};
    if (tcgetattr(tty_fd, &modes) == 0) {
        modes.c_iflag &= static_cast<tcflag_t>(~IXON);
        tcsetattr(tty_fd, TCSANOW, &modes);
        def_prog_mode();
    }
    if (has_colors()) {
        start_color();
        colour = true;
        bright_colours = COLORS >= 16;
    }
    AddExitHook(CloseAtExit);
    // Console text goes to the same terminal: the screen steps aside for it.
    SetConsoleHandOver(TerminalLeave);
    shown = true;
    drawn_valid = false;
    drawn_look = CursorLook::kUnknown;
}

}  // namespace

bool TerminalOpenInput() {
    if (tty_file != nullptr) return true;
    tty_file = std::fopen("/dev/tty", "r+");
    if (tty_file == nullptr) return false;
    tty_fd = fileno(tty_file);
    fcntl(tty_fd, F_SETFD, FD_CLOEXEC);
    return true;
}

void TerminalShow() {
    if (tty_file == nullptr) return;
    if (terminal_screen == nullptr) {
        OpenScreen();
    } else if (!shown) {
        // Console text may have been written meanwhile: draw everything again.
        shown = true;
        clearok(curscr, TRUE);
        drawn_valid = false;
        drawn_look = CursorLook::kUnknown;
    }
    if (resized) FollowResize();
    if (LINES < kScreenRows || COLS < kScreenColumns) {
        ShowTooSmall();
        return;
    }
    for (int row = 0; row < kScreenRows; ++row) {
        for (int column = 0; column < kScreenColumns; ++column) {
            VideoCell cell = ScreenCell(column + 1, row + 1);
            VideoCell& old = drawn[row][column];
            if (drawn_valid && old.character == cell.character && old.attribute == cell.attribute)
                continue;
            DrawCell(row, column, cell);
            old = cell;
        }
    }
    drawn_valid = true;
    CursorLook look = LookOfShape(Bios.cursor_shape, Bios.video_mode);
    if (look != CursorLook::kHidden)
        move(Bios.cursor_row % kScreenRows, Bios.cursor_column % kScreenColumns);
    refresh();
    ApplyCursorLook(look);
    std::fflush(tty_file);
}

void TerminalLeave() {
    if (terminal_screen == nullptr || !shown) return;
    ResetCursorStyle();
    endwin();
    shown = false;
}

int TerminalReadByte(int timeout_ms) {
    if (tty_fd < 0) return kTerminalEnd;
    pollfd wanted{tty_fd, POLLIN, 0};
    int ready = poll(&wanted, 1, timeout_ms);
    if (ready == 0) return kTerminalTimeout;
    if (ready < 0) {
        if (resized && shown) TerminalShow();
        return kTerminalTimeout;
    }
    unsigned char byte = 0;
    ssize_t count = read(tty_fd, &byte, 1);
    if (count == 1) return byte;
    if (count < 0 && errno == EINTR) return kTerminalTimeout;
    return kTerminalEnd;
}

void TerminalBell() {
    if (terminal_screen != nullptr && shown) {
        beep();
        return;
    }
    if (tty_fd >= 0) {
        const char bell_character = '\a';
        ssize_t written = write(tty_fd, &bell_character, 1);
        (void)written;
    }
}
