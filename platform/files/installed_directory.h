// The installed program directory (lib/quilo under the prefix, the sample files in
// share/quilo beside it) belongs to the system, not to a user: a program started from there
// keeps its settings and tagline files in the user's own program directory instead, so that
// no run, a root run included, ever writes into it.
#pragma once

#include <string>

// Whether directory (with its trailing "/") is an installed program directory: the sample
// files lie where the installation puts them, seen from it.
bool IsInstalledProgramDirectory(const std::string& directory);

// The user's own program directory, with a trailing "/": QUILO_HOME, else XDG_DATA_HOME/quilo
// (an absolute XDG_DATA_HOME only), else ~/.local/share/quilo. quilo-init makes it.
std::string UserProgramDirectory();
