// A small program over the host layer's process-wide services (end-of-program hooks, the
// run-time error report, the console, the program path), run by the tests as a black box.
// The first argument names what to do.
#include <cstdio>
#include <filesystem>
#include <new>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/process/host.h"
#include "platform/process/runtime.h"
#include "platform/terminal/console.h"

namespace {

void FirstHook() { ConsoleWriteLine("hook 1"); }
void SecondHook() { ConsoleWriteLine("hook 2"); }
void ExitingHook() {
    ConsoleWriteLine("exiting hook");
    ProgramExit(7);
}

void PrintPath() {
    ConsoleWriteLine(ProgramDirectory().View());
    ConsoleWriteLine(ProgramFile().View());
    ConsoleWriteLine(std::to_string(ArgumentCount()));
    for (int i = 0; i <= ArgumentCount() + 1; ++i) ConsoleWriteLine(std::to_string(Argument(i).size()) + ":" + Argument(i).Str());
}

}  // namespace

int main(int argc, char** argv) {
    SetProgramArguments(argc, argv);
    std::string_view action = argc > 1 ? argv[1] : "";
    if (action == "path" || action == "path-after-chdir") {
        // The program's directory stays what it was at the start.
        if (action == "path-after-chdir") std::filesystem::current_path("/");
        PrintPath();
        return 0;
    }
    if (action == "console-write") {
        // Code page 437 out as UTF-8; the console's control characters act as controls.
        ConsoleWrite("\xFE box \xC9\xCD\xBB\t\x14\x1B[2J\x01");
        ConsoleWriteLine("");
        // stdio writes keep their place among console writes.
        std::printf("printf\n");
        ConsoleWriteLine("last");
        ConsoleClearScreen();
        return 0;
    }
    if (action == "console-read") {
        Text line;
        while (ConsoleReadLine(line)) {
            std::string shown;
            for (std::size_t i = 0; i < line.size(); ++i) {
                char hex[4];
                std::snprintf(hex, sizeof hex, "%02X", line.Byte(i));
                shown += hex;
            }
            ConsoleWriteLine("[" + shown + "]");
        }
        ConsoleWriteLine("end");
        return 0;
    }
    if (action == "read-then-bytes") {
        // Line input leaves the bytes after its line for the key reader.
        Text line;
        ConsoleReadLine(line);
        ConsoleWriteLine(line.View());
        for (int c; (c = ConsoleReadByte()) >= 0;) ConsoleWriteLine(std::to_string(c));
        return 0;
    }

    // The end-of-program chain: the hooks are added, then the program ends as named.
    AddExitHook(FirstHook);
    AddExitHook(SecondHook);
    AddExitHook(FirstHook);  // already in the chain: still runs once
    ConsoleWriteLine("main");
    if (action == "return") return 3;
    if (action == "exit") std::exit(4);
    if (action == "program-exit") ProgramExit(5);
    if (action == "runtime-error") RuntimeError(101);
    if (action == "runtime-error-midline") {
        ConsoleWrite("half a line");
        RuntimeError(2);
    }
    if (action == "uncaught") {
        // What nothing catches ends the program without the hooks (memory that ran out, say).
        ConsoleWriteLine("before the stop");
        throw std::bad_alloc();
    }
    if (action == "hook-exits") {
        AddExitHook(ExitingHook);
        return 0;
    }
    if (action == "hook-exits-program-exit") {
        AddExitHook(ExitingHook);
        ProgramExit(1);
    }
    ConsoleWriteLine("unknown action");
    return 99;
}
