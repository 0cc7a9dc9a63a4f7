// The renderer: ncursesw on the controlling terminal, so that standard output stays free for
// console text. It keeps a copy of what it drew and draws only the cells that changed.
#include "platform/terminal/terminal.h"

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

#include "platform/pc/video.h"
#include "platform/process/runtime.h"
#include "platform/terminal/console.h"
#include "platform/terminal/cursor_codes.h"
#include "platform/terminal/key_press.h"
#include "platform/terminal/mouse.h"
#include "platform/terminal/terminal_restore.h"
#include "platform/terminal/wrap_lines.h"
#include "platform/text/codepage.h"

// Last: term.h defines names such as "lines" and "columns" as macros.
#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>
#include <ncursesw/term.h>

namespace {

struct DrawnCell {
    VideoCell cell;
    bool selected = false;
};

enum class CursorLook { kUnknown, kHidden, kUnderline, kBlock };

// What the renderer changed about the terminal's cursor: giving the terminal back undoes
// exactly that, so that a shape or blinking the user chose outlives every run.
struct CursorChanges {
    bool hidden = false;        // by the terminal's invisible-cursor sequence
    bool very_visible = false;  // the tall cursor of a terminal without cursor styles
    bool styled = false;        // a cursor style of the terminal's own
};

// What the terminal shows as far as the renderer knows; forgotten whenever something else may
// have written to the terminal, so that the next drawing draws every cell.
struct DrawnScreen {
    std::vector<DrawnCell> cells;  // row after row, as many as the video buffer has
    bool valid = false;
    CursorLook look = CursorLook::kUnknown;
};

struct RendererState {
    void (*before_leave)() = nullptr;  // the keyboard's step before the terminal goes back
    FILE* tty_file = nullptr;
    int tty_fd = -1;
    SCREEN* screen = nullptr;
    bool shown = false;
    bool colour = false;
    bool bright_colours = false;  // 16 colours: bright foregrounds as colours, not as bold
    // How the selection bar stands out where colours cannot tell it from the window around it.
    attr_t selection_look = A_NORMAL;
    DrawnScreen drawn;
    CursorChanges cursor_changes;
    // Whether the last drawing showed everything the screen holds.
    bool screen_fits = false;
    // The terminal was too small when the screen was last shown: what was typed meanwhile
    // was typed blind, and is dropped when the screen is seen again.
    bool keys_typed_blind = false;
    std::vector<TerminalKeySequence> key_sequences;
    bool mouse_on = false;  // the mouse reports asked of the terminal
};
RendererState renderer;

// Set by the signal handlers; the renderer acts on them in the program's own loop.
volatile std::sig_atomic_t resized = 0;
volatile std::sig_atomic_t continued = 0;

// PC colour numbers (blue 1, red 4) against the terminal's (ANSI red 1, blue 4).
constexpr short kPcToTerminal[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                    COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// DECSCUSR styles: steady block and steady underline.
constexpr int kBlockStyle = 2;
constexpr int kUnderlineStyle = 4;

int WriteTtyByte(int byte) { return std::fputc(byte, renderer.tty_file); }

const char* Capability(const char* name) {
    char* value = tigetstr(const_cast<char*>(name));
    if (value == nullptr || value == reinterpret_cast<char*>(-1)) return nullptr;
    return value;
}

void WriteCapability(const char* value) {
    if (value != nullptr) tputs(value, 1, WriteTtyByte);
}

void ShowHiddenCursor() {
    const char* hide = Capability("civis");
    const char* normal = Capability("cnorm");
    std::string show = ShowAfterHide(hide != nullptr ? hide : "", normal != nullptr ? normal : "");
    WriteCapability(show.c_str());
}

// The terminal's cursor styles where it has them (underline for a thin cursor, block for a
// tall one); otherwise its normal and very visible cursors. The cursor is hidden and shown
// by the terminal's sequences, not through ncurses, whose way back to a normal cursor would
// also end a blinking one.
void ApplyCursorLook(CursorLook look) {
    if (look == renderer.drawn.look) return;
    renderer.drawn.look = look;
    CursorChanges& changes = renderer.cursor_changes;
    if (look == CursorLook::kHidden) {
        const char* hide = Capability("civis");
        if (hide == nullptr || changes.hidden) return;
        WriteCapability(hide);
        changes.hidden = true;
        return;
    }
    if (changes.hidden) {
        ShowHiddenCursor();
        changes.hidden = false;
    }
    const char* style = Capability("Ss");
    if (style != nullptr) {
        WriteCapability(tiparm(style, look == CursorLook::kBlock ? kBlockStyle : kUnderlineStyle));
        changes.styled = true;
        return;
    }
    if (look == CursorLook::kBlock && !changes.very_visible) {
        const char* very_visible = Capability("cvvis");
        if (very_visible == nullptr) return;
        WriteCapability(very_visible);
        changes.very_visible = true;
    } else if (look == CursorLook::kUnderline && changes.very_visible) {
        WriteCapability(Capability("cnorm"));
        changes.very_visible = false;
    }
}

// Undoes what the renderer changed about the cursor, and only that: a terminal style goes
// back to the terminal's default one, as near to the user's as its description allows.
void RestoreCursor() {
    CursorChanges& changes = renderer.cursor_changes;
    if (changes.styled) {
        const char* reset = Capability("Se");
        const char* style = Capability("Ss");
        if (reset != nullptr) WriteCapability(reset);
        else if (style != nullptr) WriteCapability(tiparm(style, 0));
    }
    if (changes.very_visible) WriteCapability(Capability("cnorm"));
    else if (changes.hidden) ShowHiddenCursor();
    changes = {};
    renderer.drawn.look = CursorLook::kUnknown;
    std::fflush(renderer.tty_file);
}

// Without an alternate screen the picture would stay above the next prompt: it is cleared
// once the terminal is given back, leaving the cursor at the top.
void ClearWithoutAlternateScreen() {
    if (Capability("smcup") != nullptr) return;
    const char* clear = Capability("clear");
    if (clear == nullptr) return;
    tputs(clear, LINES > 0 ? LINES : 1, WriteTtyByte);
    std::fflush(renderer.tty_file);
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

void DrawCell(int row, int column, VideoCell cell, bool selected) {
    wchar_t glyph[2] = {static_cast<wchar_t>(kCp437ToUnicode[cell.character]), 0};
    int foreground = cell.attribute & 0x0F;
    int background = (cell.attribute >> 4) & 0x07;
    attr_t attributes = (cell.attribute & 0x80) != 0 ? A_BLINK : A_NORMAL;
    int pair = 0;
    if (renderer.colour) {
        int terminal_foreground = kPcToTerminal[foreground & 7];
        if ((foreground & 8) != 0) {
            if (renderer.bright_colours) terminal_foreground += 8;
            else attributes |= A_BOLD;
        }
        pair = alloc_pair(terminal_foreground, kPcToTerminal[background]);
        if (pair < 0) pair = 0;
    } else {
        if (background != 0) attributes |= A_REVERSE;
        if ((foreground & 8) != 0) attributes |= A_BOLD;
        if (selected) attributes |= renderer.selection_look;
    }
    cchar_t character;
    setcchar(&character, glyph, attributes, 0, &pair);
    mvadd_wch(row, column, &character);
}

// A blank on black shows nothing; any other cell holds something.
bool HoldsSomething(VideoCell cell) {
    bool blank = cell.character == ' ' || cell.character == 0 || cell.character == 0xFF;
    return !blank || (cell.attribute & 0x70) != 0;
}

// The columns and rows from the top left corner that hold what the screen shows, the cursor
// included where it is shown.
void ExtentInUse(int& width, int& height, CursorLook cursor) {
    width = 0;
    height = 0;
    for (int row = 1; row <= ScreenRows(); ++row) {
        for (int column = 1; column <= ScreenColumns(); ++column) {
            if (!HoldsSomething(ScreenCell(column, row))) continue;
            if (column > width) width = column;
            height = row;
        }
    }
    if (cursor == CursorLook::kHidden) return;
    int cursor_column = Bios.cursor_column % ScreenColumns() + 1;
    int cursor_row = Bios.cursor_row % ScreenRows() + 1;
    if (cursor_column > width) width = cursor_column;
    if (cursor_row > height) height = cursor_row;
}

// Each sentence starts a row of its own and is wrapped to the terminal's width; what does
// not fit its height is left out from the end.
void ShowTooSmall(int width, int height) {
    erase();
    const std::string sentences[] = {
        "The screen needs at least " + std::to_string(width) + " x " + std::to_string(height) +
            " cells;",
        "this terminal has " + std::to_string(COLS) + " x " + std::to_string(LINES) +
            ". Please enlarge it.",
        "Keys typed until then are dropped; Ctrl-C ends the program.",
    };
    int row = 0;
    for (const std::string& sentence : sentences) {
        for (const std::string& line : WrapToWidth(sentence, COLS)) {
            if (row >= LINES) break;
            mvaddnstr(row++, 0, line.c_str(), COLS);
        }
    }
    renderer.drawn.valid = false;
    renderer.keys_typed_blind = true;
    ApplyCursorLook(CursorLook::kHidden);
    refresh();
    std::fflush(renderer.tty_file);
}

void FollowResize() {
    resized = 0;
    winsize size{};
    if (ioctl(renderer.tty_fd, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0)
        resize_term(size.ws_row, size.ws_col);
    clear();
    renderer.drawn.valid = false;
}

void OnResize(int) { resized = 1; }

// Given back when a signal ends or stops the program; after a stop the program's own loop
// takes the screen again (TerminalShow), since the handler cannot draw safely.
void UndoScreen() {
    if (renderer.screen == nullptr || !renderer.shown || isendwin()) return;
    RestoreCursor();
    endwin();
    ClearWithoutAlternateScreen();
}

void RedoScreen() { continued = 1; }

void InstallResizeSignal() {
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    action.sa_handler = OnResize;
    sigaction(SIGWINCH, &action, nullptr);
}

void CloseAtExit() { TerminalLeave(); }

// Wide characters need a UTF-8 locale; the environment's when it is one, else C.UTF-8.
void ChooseUtf8Locale() {
    std::setlocale(LC_CTYPE, "");
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
}

// The terminal's width for a refusal, which comes before the screen knows it.
int TerminalWidth() {
    winsize size{};
    if (ioctl(renderer.tty_fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
    return 80;
}

// A terminal the screen cannot be shown on ends the run at once, before any key is taken:
// one error line, wrapped to the terminal's width, and an exit code of its own.
[[noreturn]] void RefuseTerminal(const std::string& problem) {
    std::string text;
    for (const std::string& row : WrapToWidth("\xFE Error: " + problem, TerminalWidth())) {
        if (!text.empty()) text += '\n';
        text += row;
    }
    ConsoleErrorLine(text);
    ProgramExit(kTerminalRefusedExit);
}

std::string TerminalTypeProblem(const char* problem) {
    const char* type = std::getenv("TERM");
    if (type == nullptr || *type == '\0')
        return "TERM is not set, so the screen cannot be shown; set TERM to the type of this "
               "terminal";
    return std::string("the terminal type \"") + type + "\" " + problem +
           ", so the screen cannot be shown; set TERM to the type of this terminal";
}

// A terminal that cannot put the cursor on a cell cannot show a window: the program ends
// before it takes a key that would act on a screen nobody sees, and before the screen is
// taken, so that nothing is written to the terminal but the refusal.
void RefuseUnusableTerminal() {
    int error = 0;
    if (setupterm(nullptr, renderer.tty_fd, &error) != OK)
        RefuseTerminal(TerminalTypeProblem("is not known"));
    const bool addressable = Capability("cup") != nullptr;
    del_curterm(set_curterm(nullptr));
    if (!addressable) RefuseTerminal(TerminalTypeProblem("cannot move the cursor"));
}

// Without colours the bar looks like the window whenever both have a background: it is
// underlined, or bold, or in standout, as the terminal can.
attr_t SelectionLook() {
    if (Capability("smul") != nullptr) return A_UNDERLINE;
    if (Capability("bold") != nullptr) return A_BOLD;
    return A_STANDOUT;
}

struct KeyCapability {
    const char* name;
    std::uint8_t scan;
};
constexpr KeyCapability kKeyCapabilities[] = {
    {"kcuu1", ScanCode::kUp},      {"kcud1", ScanCode::kDown},     {"kcub1", ScanCode::kLeft},
    {"kcuf1", ScanCode::kRight},   {"khome", ScanCode::kHome},     {"kend", ScanCode::kEnd},
    {"kpp", ScanCode::kPgUp},      {"knp", ScanCode::kPgDn},       {"kich1", ScanCode::kIns},
    {"kdch1", ScanCode::kDel},     {"kcbt", ScanCode::kTab},       {"kf1", ScanCode::kF1},
    {"kf2", ScanCode::kF2},        {"kf3", ScanCode::kF3},         {"kf4", ScanCode::kF4},
    {"kf5", ScanCode::kF5},        {"kf6", ScanCode::kF6},         {"kf7", ScanCode::kF7},
    {"kf8", ScanCode::kF8},        {"kf9", ScanCode::kF9},         {"kf10", ScanCode::kF10},
    {"kf11", ScanCode::kF11},      {"kf12", ScanCode::kF12},       {"kHOM5", ScanCode::kCtrlHome},
    {"kEND5", ScanCode::kCtrlEnd}, {"kLFT5", ScanCode::kCtrlLeft}, {"kRIT5", ScanCode::kCtrlRight},
    {"kUP5", ScanCode::kCtrlUp},   {"kDN5", ScanCode::kCtrlDown},  {"kPRV5", ScanCode::kCtrlPgUp},
    {"kNXT5", ScanCode::kCtrlPgDn},
};

// Keys that do not begin with ESC (a Del that sends 7Fh) keep their meaning as characters.
void TakeKeySequences() {
    renderer.key_sequences.clear();
    for (const KeyCapability& capability : kKeyCapabilities) {
        const char* sequence = Capability(capability.name);
        if (sequence == nullptr || sequence[0] != '\x1b' || sequence[1] == '\0') continue;
        renderer.key_sequences.push_back(TerminalKeySequence{sequence + 1, capability.scan});
    }
}

void OpenScreen() {
    ChooseUtf8Locale();
    RefuseUnusableTerminal();
    InstallResizeSignal();
    // Before the screen is made: ncurses then leaves the stop signal to the program.
    HoldTerminalChange(TerminalChange::kScreen, UndoScreen, RedoScreen);
    renderer.screen = newterm(nullptr, renderer.tty_file, renderer.tty_file);
    if (renderer.screen == nullptr) {
        ReleaseTerminalChange(TerminalChange::kScreen);
        RefuseTerminal(TerminalTypeProblem("is not known"));
    }
    set_term(renderer.screen);
    cbreak();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    // Ctrl-S and Ctrl-Q are keys here, not flow control.
    termios modes{};
    if (tcgetattr(renderer.tty_fd, &modes) == 0) {
        modes.c_iflag &= static_cast<tcflag_t>(~IXON);
        tcsetattr(renderer.tty_fd, TCSANOW, &modes);
        def_prog_mode();
    }
    // NO_COLOR set and not empty: the user wants no colour; the screen is drawn as on a
    // terminal without them, the bar in reverse video or underlined.
    const char* no_colour = std::getenv("NO_COLOR");
    if (has_colors() && (no_colour == nullptr || *no_colour == '\0')) {
        start_color();
        renderer.colour = true;
        renderer.bright_colours = COLORS >= 16;
    }
    renderer.selection_look = SelectionLook();
    TakeKeySequences();
    AddExitHook(CloseAtExit);
    // Console text goes to the same terminal: the screen steps aside for it.
    SetConsoleHandOver(TerminalLeave);
    renderer.shown = true;
    renderer.drawn = {};
}

// The terminal reports the mouse while a window wants it; ncurses knows whether and how the
// terminal can.
void TakeMouseWish() {
    const bool wanted = MouseReportsWanted();
    if (wanted == renderer.mouse_on) return;
    renderer.mouse_on = wanted;
    const mmask_t taken =
        mousemask(wanted ? BUTTON1_PRESSED | BUTTON4_PRESSED | BUTTON5_PRESSED : 0, nullptr);
    SetMouseReporting(taken != 0);
}

void DrawScreen(CursorLook look) {
    int shown_rows = LINES < ScreenRows() ? LINES : ScreenRows();
    int shown_columns = COLS < ScreenColumns() ? COLS : ScreenColumns();
    renderer.drawn.cells.resize(static_cast<std::size_t>(ScreenRows() * ScreenColumns()));
    for (int row = 0; row < shown_rows; ++row) {
        for (int column = 0; column < shown_columns; ++column) {
            VideoCell cell = ScreenCell(column + 1, row + 1);
            bool selected = InSelection(column + 1, row + 1);
            DrawnCell& old =
                renderer.drawn.cells[static_cast<std::size_t>(row * ScreenColumns() + column)];
            if (renderer.drawn.valid && old.cell.character == cell.character &&
                old.cell.attribute == cell.attribute && old.selected == selected)
                continue;
            DrawCell(row, column, cell, selected);
            old = DrawnCell{cell, selected};
        }
    }
    renderer.drawn.valid = true;
    if (look != CursorLook::kHidden)
        move(Bios.cursor_row % ScreenRows(), Bios.cursor_column % ScreenColumns());
    refresh();
    ApplyCursorLook(look);
    std::fflush(renderer.tty_file);
}

}  // namespace

bool TerminalOpenInput(void (*before_leave)()) {
    renderer.before_leave = before_leave;
    if (renderer.tty_file != nullptr) return true;
    renderer.tty_file = std::fopen("/dev/tty", "r+");
    if (renderer.tty_file == nullptr) return false;
    renderer.tty_fd = fileno(renderer.tty_file);
    fcntl(renderer.tty_fd, F_SETFD, FD_CLOEXEC);
    // A terminal larger than 80 x 25 gives the video buffer its size for the run; one that
    // changes its size later shows the buffer as it is.
    winsize size{};
    if (ioctl(renderer.tty_fd, TIOCGWINSZ, &size) == 0) SetScreenSize(size.ws_col, size.ws_row);
    return true;
}

void TerminalShow() {
    if (renderer.tty_file == nullptr) return;
    if (renderer.screen == nullptr) {
        OpenScreen();
    } else if (!renderer.shown) {
        // Console text may have been written meanwhile: draw everything again.
        renderer.shown = true;
        HoldTerminalChange(TerminalChange::kScreen, UndoScreen, RedoScreen);
        clearok(curscr, TRUE);
        renderer.drawn = {};
    }
    if (continued) {
        // Back from a stop: the shell may have set its own modes meanwhile.
        continued = 0;
        reset_prog_mode();
        clearok(curscr, TRUE);
        renderer.drawn = {};
    }
    if (resized) FollowResize();
    CursorLook look = LookOfShape(Bios.cursor_shape, Bios.video_mode);
    int width = 0;
    int height = 0;
    ExtentInUse(width, height, look);
    TakeMouseWish();
    renderer.screen_fits = width <= COLS && height <= LINES;
    if (!renderer.screen_fits) {
        ShowTooSmall(width, height);
        return;
    }
    if (renderer.keys_typed_blind) {
        tcflush(renderer.tty_fd, TCIFLUSH);
        renderer.keys_typed_blind = false;
    }
    DrawScreen(look);
}

bool TerminalScreenSeen() {
    if (renderer.screen == nullptr || !renderer.shown) return true;
    if (resized || continued) TerminalShow();
    return renderer.screen_fits;
}

void TerminalAwaitChange(int timeout_ms) {
    if (!resized && !continued) poll(nullptr, 0, timeout_ms);
    if (renderer.shown) TerminalShow();
}

void TerminalRedraw() {
    if (renderer.screen == nullptr || !renderer.shown) return;
    clearok(curscr, TRUE);
    renderer.drawn.valid = false;
}

void TerminalLeave() {
    if (renderer.screen == nullptr || !renderer.shown) return;
    // Still without echo: the late rest of a key must not show on the terminal or reach the
    // shell.
    if (renderer.before_leave != nullptr) renderer.before_leave();
    // Console text gets no reports; the screen asks for them again when it is back.
    if (renderer.mouse_on) mousemask(0, nullptr);
    renderer.mouse_on = false;
    SetMouseReporting(false);
    RestoreCursor();
    endwin();
    ClearWithoutAlternateScreen();
    renderer.shown = false;
    ReleaseTerminalChange(TerminalChange::kScreen);
}

int TerminalReadByte(int timeout_ms) {
    if (renderer.tty_fd < 0) return kTerminalEnd;
    pollfd wanted{renderer.tty_fd, POLLIN, 0};
    int ready = poll(&wanted, 1, timeout_ms);
    if (ready == 0) return kTerminalTimeout;
    if (ready < 0) {
        if ((resized || continued) && renderer.shown) TerminalShow();
        return kTerminalTimeout;
    }
    unsigned char byte = 0;
    ssize_t count = read(renderer.tty_fd, &byte, 1);
    if (count == 1) return byte;
    if (count < 0 && errno == EINTR) return kTerminalTimeout;
    return kTerminalEnd;
}

const std::vector<TerminalKeySequence>& TerminalKeySequences() { return renderer.key_sequences; }

void TerminalBell() {
    if (renderer.screen != nullptr && renderer.shown) {
        beep();
        return;
    }
    if (renderer.tty_fd >= 0) {
        const char bell_character = '\a';
        ssize_t written = write(renderer.tty_fd, &bell_character, 1);
        (void)written;
    }
}
