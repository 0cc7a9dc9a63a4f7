// The set-up program's one fatal path: a line that names what failed, then the end.
#pragma once

#include "platform/text.h"

// The exit code after "■ Error: ", as the system's other error stops use it.
constexpr int kSetupErrorExit = 255;

// "Can not <action> <path>: <the DOS error in words>".
Text FailureText(const char* action, const Text& path, int dos_error);

// Writes "■ Error: " and failure, then ends the program with kSetupErrorExit through the
// end-of-program hooks, which write the settings file back as the run held it.
[[noreturn]] void EndWithSetupError(const Text& failure);
