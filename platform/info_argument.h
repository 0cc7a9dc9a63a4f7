// --help and --version, the command-line convention of the host: as the first argument they
// print a short text and end the program before it reads or writes any file.
#pragma once

// When the first argument is exactly "--help" or "--version": writes usage or version (and
// a line end) on standard output and ends the program with exit code 0. Otherwise returns.
void AnswerHelpOrVersion(int argc, char** argv, const char* usage, const char* version);
