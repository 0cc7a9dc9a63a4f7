// The command line as Linux programs read it: -h and --help print the program's help and
// --version its version, on standard output, before any file is read or written; any other
// option the program does not know is refused with its usage line on standard error and exit
// code 2.
#pragma once

#include <string>
#include <string_view>
#include <vector>

enum class OperandForm {
    // The arguments are words of the program's own; one that begins with "-" is an option.
    kWords,
    // The arguments are file names: a "--" ends the options, and the names after it may
    // begin with "-". A lone "-" is a name.
    kFileNames,
};

struct CommandLineForm {
    const char* name;   // as the user types it: "velmor"
    const char* usage;  // the usage line: "Usage: velmor [--] INPUT... OUTPUT"
    const char* help;   // what --help prints below the usage line
    OperandForm operands = OperandForm::kWords;
    // An argument at this 1-based position that looks like an option but is the program's
    // own ("-d" of the pop-up); nullptr when there is none.
    bool (*own_argument)(int position, std::string_view argument) = nullptr;
};

// "NAME (quilo) VERSION", the --version line of every program.
std::string VersionLine(const char* name);

// Answers -h, --help and --version (exit code 0) and refuses an unknown option (exit code 2);
// otherwise gives the arguments to the host (SetProgramArguments), without the "--" that
// ended the options, and returns them whole, for a program that keeps them in its own run.
std::vector<std::string> ReadCommandLine(int argc, char** argv, const CommandLineForm& form);
