/*
 * Prints one of two caller-supplied texts and exits, looking at argv[1] alone, so a later --help
 * is ignored.
 */
#include "platform/info_argument.h"

#include <string_view>

#include "platform/console.h"
#include "platform/runtime.h"

// The argc test comes first because argv[1] may be null, which string_view cannot take.
void AnswerHelpOrVersion(int argc, char** argv, const char* usage, const char* version) {
    if (argc < 2) return;
    const std::string_view first = argv[1];
    if (first != "--help" && first != "--version") return;
    ConsoleWriteLine(first == "--help" ? usage : version);
    ProgramExit(0);
}
