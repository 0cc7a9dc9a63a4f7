#include "setup/setup_error.h"

#include "platform/files/dos_error_words.h"
#include "platform/process/runtime.h"
#include "platform/terminal/console.h"

std::string FailureText(const char* action, std::string_view path, int dos_error) {
    return std::string("Can not ") + action + " " + std::string(path) + ": " + DosErrorWords(dos_error).Str();
}

void EndWithSetupError(std::string_view failure) {
    ConsoleErrorLine("\xFE Error: " + std::string(failure));
    ProgramExit(kSetupErrorExit);
}
