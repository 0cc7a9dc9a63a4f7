// Programs as a shell finds them, and the environment children inherit.
#pragma once

#include <string>

// The file a command word starts: the word itself when it holds a "/", else the first
// executable file of that name in a PATH directory; empty when there is none.
std::string ProgramOnPath(const std::string& word);

// The file of the running program, as the system names it (followed to the real file).
std::string RunningProgramFile();

// Sets a variable for this program and the children it starts.
void SetEnvironment(const char* name, const std::string& value);
