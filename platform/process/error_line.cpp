#include "platform/process/error_line.h"

#include <cstdio>
#include <string>

#include "platform/process/runtime.h"
#include "platform/terminal/console.h"

namespace {

const char* g_program_name = "quilo";

}  // namespace

void SetProgramName(const char* name) { g_program_name = name; }

void ErrorLine(std::string_view what, std::string_view why) {
    if (!ConsoleAtLineStart()) ConsoleWriteLine("");
    ConsoleFlush();
    // Written as it stands, not as console text in code page 437: the names in it are the
    // user's own bytes.
    std::string line = g_program_name;
    line += ": ";
    line += what;
    if (!why.empty()) {
        line += ": ";
        line += why;
    }
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

void EndWithError(std::string_view what, std::string_view why, int code) {
    ErrorLine(what, why);
    ProgramExit(code);
}
