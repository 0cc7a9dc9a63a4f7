// The kit's key wait.
#pragma once

#include <cstdint>

#include "platform/terminal/keyboard.h"

// The ASCII codes of the keys that windows answer to, as LastChar gives them.
constexpr std::uint8_t kBackspace = 8, kTab = 9, kEnter = 13, kEsc = 27;

extern std::uint8_t LastChar;  // ASCII code of the last key, 0 for an extended key
extern std::uint8_t LastScan;  // its scan code

// Waits for a key (giving the idle call meanwhile) and sets LastChar and LastScan.
void WaitKey();
