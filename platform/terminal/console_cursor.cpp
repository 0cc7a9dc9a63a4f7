#include "platform/terminal/console_cursor.h"

#include <unistd.h>

#include <string_view>

#include "platform/terminal/console.h"
#include "platform/terminal/terminal_restore.h"

namespace {

constexpr std::string_view kHideSequence = "\x1b[?25l";
constexpr std::string_view kShowSequence = "\x1b[?25h";

// Straight to the descriptor: safe in a signal handler.
void WriteAll(std::string_view sequence) {
    std::size_t done = 0;
    while (done < sequence.size()) {
        ssize_t written = write(STDOUT_FILENO, sequence.data() + done, sequence.size() - done);
        if (written <= 0) return;
        done += static_cast<std::size_t>(written);
    }
}

void UndoHide() { WriteAll(kShowSequence); }
void RedoHide() { WriteAll(kHideSequence); }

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
    if (!StdoutIsTerminal()) return;
    // Held first: a signal that comes in between finds the cursor to bring back.
    HoldTerminalChange(TerminalChange::kHiddenCursor, UndoHide, RedoHide);
    WriteTerminalSequence(kHideSequence);
}

void ShowConsoleCursor() {
    if (!StdoutIsTerminal()) return;
    ReleaseTerminalChange(TerminalChange::kHiddenCursor);
    WriteTerminalSequence(kShowSequence);
}
