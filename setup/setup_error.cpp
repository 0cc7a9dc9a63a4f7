/*
 * Turns a failed step into one line of text, which callers may extend before EndWithSetupError
 * prints it and stops the run.
 */
#include "setup/setup_error.h"

#include "platform/files/dos_error_words.h"
#include "platform/files/files.h"
#include "platform/process/runtime.h"
#include "platform/terminal/console.h"

std::string FailureText(const char* action, std::string_view path, int dos_error) {
    return std::string("Can not ") + action + " " + std::string(path) + ": " + DosErrorWords(dos_error).Str();
}

int OpenToRead(const Text& name, TextFile& file, std::string& failure) {
    const int status = TextOpenRead(name.View(), file);
    // Written on an error only: after a success, failure still holds whatever the caller had in
    // it.
    if (status != kDosOk) failure = FailureText("open", name.View(), status);
    return status;
}

void EndWithSetupError(std::string_view failure) {
    ConsoleErrorLine("\xFE Error: " + std::string(failure));
    ProgramExit(kSetupErrorExit);
}
