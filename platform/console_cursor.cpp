#include "platform/console_cursor.h"

#include <unistd.h>

#include <string_view>

#include "platform/console.h"

namespace {

// The sequence bypasses the code page conversion of the console, which would turn ESC into
// its glyph; what the console holds goes out first, so the order on the terminal is kept.
void WriteTerminalSequence(std::string_view sequence) {
    if (!StdoutIsTerminal()) return;
    ConsoleFlush();
    std::size_t done = 0;
    while (done < sequence.size()) {
        ssize_t written = write(STDOUT_FILENO, sequence.data() + done, sequence.size() - done);
        if (written <= 0) return;
        done += static_cast<std::size_t>(written);
    }
}

}  // namespace

void HideConsoleCursor() { WriteTerminalSequence("\x1b[?25l"); }
void ShowConsoleCursor() { WriteTerminalSequence("\x1b[?25h"); }
