#include "setup/setup_error.h"

#include "platform/console.h"
#include "platform/runtime.h"
#include "util/dos_error_words.h"

Text FailureText(const char* action, const Text& path, int dos_error) {
    return Text("Can not ") + action + " " + path + ": " + DosErrorWords(dos_error);
}

void EndWithSetupError(const Text& failure) {
    ConsoleWriteLine(("\xFE Error: " + failure).View());
    ProgramExit(kSetupErrorExit);
}
