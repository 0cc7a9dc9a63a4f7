// The check that quilo and setup make at start-up, before they read or write a file: a
// program started from the installed program directory (platform/files/installed_directory.h)
// works in the user's own, which must be there.
#pragma once

// When the program was started from the installed program directory and the user's own is
// not there, a line says so and the program ends with exit code 1.
void RequireUserProgramDirectory();
