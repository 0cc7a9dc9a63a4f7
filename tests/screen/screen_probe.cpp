// A small program on the screen kit for the tests that need a process of their own: the end
// of key input, the screen log, console keys, and a real terminal.
//
//   screen_probe keys     shows each key read by WaitKey on the screen and on standard output
//   screen_probe console  prints each code that ConsoleReadKey gives
//   screen_probe window   draws a framed window with a caption, a shadow and a bar, waits for
//                         a key and prints it
//   screen_probe cursor   a line at the top and the cursor shown in column 1 of row 10, waits
//                         for a key
//   screen_probe handover a line on the screen, waits for a key, then writes a console line
//                         and waits for a console key
//   screen_probe blocked  blocks every signal it may but the stop and continue signals, writes
//                         its process id to the file "pid", then runs as window
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/pc/crt_window.h"
#include "platform/pc/video.h"
#include "platform/process/host.h"
#include "platform/process/runtime.h"
#include "platform/terminal/console.h"
#include "platform/terminal/keyboard.h"
#include "screen/screen.h"

namespace {

std::string Hex(int value) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%02X", value & 0xFF);
    return buffer;
}

void EndHook() { ConsoleWriteLine("end hook ran"); }

void ShowKeys() {
    WriteAt("Keys \xBA", 1, 1, 0x07);
    for (int row = 2;; ++row) {
        const KeyPress key = WaitKey();
        std::string shown = Hex(key.ascii) + "/" + Hex(key.scan);
        WriteAt(Text(shown), 1, row, 0x07);
        ConsoleWriteLine(shown);
    }
}

void ShowConsoleKeys() {
    for (;;) ConsoleWriteLine(Hex(ConsoleReadKey()));
}

void ShowWindow() {
    for (int row = 1; row <= 25; ++row) WriteAt(RepeatChar('.', 80), 1, row, 0x30);
    DrawFramedWindow("Help", 15, kCaptionTop, 10, 5, 50, 12, 0x1E, 1);
    DrawShadow(10, 5, 50, 12, ShadowWidth::kNarrow);
    WriteAt("First line", 11, 6, 0x1E);
    WriteAt("Second line", 11, 7, 0x1E);
    BarSave bar;
    BarOn(11, 7, 39, 0x70, bar);
    HideCursor();
    const KeyPress key = WaitKey();
    BarOff(bar);
    ConsoleWriteLine(Hex(key.ascii) + "/" + Hex(key.scan));
}

void ShowCursorBelow(const CursorRecord& cursor) {
    WriteAt("Top line", 1, 1, 0x07);
    GotoXY(1, 10);
    ShowCursor(cursor);
    WaitKey();
}

void HandOverToConsole() {
    WriteAt("On the screen", 1, 1, 0x07);
    HideCursor();
    WaitKey();
    ConsoleWriteLine("Console text");
    ConsoleReadKey();
}

// A program started with signals blocked keeps them blocked, also while it is stopped.
void BlockSignalsAndWritePid() {
    sigset_t blocked;
    sigfillset(&blocked);
    sigdelset(&blocked, SIGTSTP);
    sigdelset(&blocked, SIGCONT);
    sigprocmask(SIG_BLOCK, &blocked, nullptr);
    FILE* file = std::fopen("pid", "w");
    if (file == nullptr) return;
    std::fprintf(file, "%d\n", static_cast<int>(getpid()));
    std::fclose(file);
}

}  // namespace

int main(int argc, char** argv) {
    SetProgramArguments(argc, argv);
    InitKeyboard();
    const CursorRecord cursor = InitCursorShape();
    BiosSetVideoMode(3);
    AddExitHook(EndHook);
    const char* mode = argc > 1 ? argv[1] : "";
    if (std::strcmp(mode, "keys") == 0) ShowKeys();
    if (std::strcmp(mode, "console") == 0) ShowConsoleKeys();
    if (std::strcmp(mode, "blocked") == 0) BlockSignalsAndWritePid();
    if (std::strcmp(mode, "window") == 0 || std::strcmp(mode, "blocked") == 0) ShowWindow();
    if (std::strcmp(mode, "cursor") == 0) ShowCursorBelow(cursor);
    if (std::strcmp(mode, "handover") == 0) HandOverToConsole();
    return 0;
}
