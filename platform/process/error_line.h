// The line with which a command-line program tells of a failure: "NAME: what: why" on
// standard error, NAME being the program's own name as the user types it.
#pragma once

#include <string_view>

// The name the lines begin with; ReadCommandLine sets it from the program's form.
void SetProgramName(const char* name);

// Ends an unfinished line of standard output first, so that the line stands on its own
// where both go to one terminal.
void ErrorLine(std::string_view what, std::string_view why);
// ErrorLine, then ProgramExit(code): the end-of-program hooks run.
[[noreturn]] void EndWithError(std::string_view what, std::string_view why, int code);
