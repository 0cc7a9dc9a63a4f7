// The set-up program's one fatal path: a line that names what failed, then the end.
#pragma once

#include <string>
#include <string_view>

#include "platform/files/text_file.h"
#include "platform/text/text.h"

// The exit code after "■ Error: ", as the system's other error stops use it.
constexpr int kSetupErrorExit = 255;

// "Can not <action> <path>: <the DOS error in words>", whole however long the path.
std::string FailureText(const char* action, std::string_view path, int dos_error);

// Opens name to read: 0, or the DOS error with failure saying that name could not be opened.
int OpenToRead(const Text& name, TextFile& file, std::string& failure);

// Writes "■ Error: " and failure, then ends the program with kSetupErrorExit through the
// end-of-program hooks, which write the settings file back as the run held it.
// The failure may be longer than a text, so that a long path it names shows whole.
[[noreturn]] void EndWithSetupError(std::string_view failure);
