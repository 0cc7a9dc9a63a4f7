// Child programs: started directly (no shell), waited for, their status read.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/text/text.h"

// Starts the program at path with the arguments, waits for its end and gives its status as
// DOS reports one: high byte the termination type (0 normal end, 1 ended by Ctrl-C, 2 ended
// by any other signal), low byte the exit code. Returns 0, or the DOS error code when the
// program could not be started (2 missing, 3 when its directory is missing too, 5 not
// executable).
int ExecChild(std::string_view path, const std::vector<Text>& arguments, std::uint16_t& status);
