// The console's cursor sequences come from the terminfo entry of TERM, like the renderer's;
// this file reads only that entry and never takes the screen.
#include "platform/terminal/console_cursor.h"

#include <unistd.h>

#include <string>
#include <string_view>

#include "platform/terminal/console.h"
#include "platform/terminal/cursor_codes.h"
#include "platform/terminal/terminal_restore.h"

// Last: term.h defines names such as "lines" and "columns" as macros.
#include <ncursesw/curses.h>
#include <ncursesw/term.h>

namespace {

// The terminal's sequences, read once; both empty where TERM names no terminal that can
// hide its cursor (dumb, or TERM unset), which then gets no sequence at all.
struct CursorSequences {
    bool read = false;
    std::string hide;
    std::string show;
};
CursorSequences sequences;

std::string StringCapability(const char* name) {
    char* value = tigetstr(const_cast<char*>(name));
    if (value == nullptr || value == reinterpret_cast<char*>(-1)) return "";
    return value;
}

// Read without disturbing a terminal description the renderer may hold.
const CursorSequences& Sequences() {
    if (sequences.read) return sequences;
    sequences.read = true;
    TERMINAL* previous = cur_term;
    int error = 0;
    if (setupterm(nullptr, STDOUT_FILENO, &error) != OK) {
        set_curterm(previous);
        return sequences;
    }
    sequences.hide = StringCapability("civis");
    if (!sequences.hide.empty())
        sequences.show = ShowAfterHide(sequences.hide, StringCapability("cnorm"));
    del_curterm(set_curterm(previous));
    return sequences;
}

// Straight to the descriptor: safe in a signal handler.
void WriteAll(std::string_view sequence) {
    std::size_t done = 0;
    while (done < sequence.size()) {
        ssize_t written = write(STDOUT_FILENO, sequence.data() + done, sequence.size() - done);
        if (written <= 0) return;
        done += static_cast<std::size_t>(written);
    }
}

void UndoHide() { WriteAll(sequences.show); }
void RedoHide() { WriteAll(sequences.hide); }

// The sequence bypasses the code page conversion of the console, which would turn ESC into
// its glyph; what the console holds goes out first, so the order on the terminal is kept.
void WriteTerminalSequence(std::string_view sequence) {
    ConsoleFlush();
    WriteAll(sequence);
}

}  // namespace

// A hidden cursor comes back however the program ends, a signal included, and while it is
// stopped.
void HideConsoleCursor() {
    if (!StdoutIsTerminal() || Sequences().hide.empty()) return;
    // Held first: a signal that comes in between finds the cursor to bring back.
    HoldTerminalChange(TerminalChange::kHiddenCursor, UndoHide, RedoHide);
    WriteTerminalSequence(sequences.hide);
}

void ShowConsoleCursor() {
    if (!StdoutIsTerminal() || Sequences().hide.empty()) return;
    ReleaseTerminalChange(TerminalChange::kHiddenCursor);
    WriteTerminalSequence(sequences.show);
}
