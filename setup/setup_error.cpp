#include "setup/setup_error.h"

#include "platform/console.h"
#include "platform/runtime.h"
#include "platform/dos_error_words.h"

std::string FailureText(const char* action, std::string_view path, int dos_error) {
    return std::string("Can not ") + action + " " + std::string(path) + ": " + DosErrorWords(dos_error).Str();
}

void EndWithSetupError(std::string_view failure) {
    ConsoleErrorLine("\xFE Error: " + std::string(failure));
    ProgramExit(kSetupErrorExit);
}
