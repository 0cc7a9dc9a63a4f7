// The kit's key wait.
#pragma once

#include <cstdint>

#include "platform/keyboard.h"

extern std::uint8_t LastChar;  // ASCII code of the last key, 0 for an extended key
extern std::uint8_t LastScan;  // its scan code

// Waits for a key (giving the idle call meanwhile) and sets LastChar and LastScan.
void WaitKey();
