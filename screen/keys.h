// The kit's key wait.
#pragma once

#include <cstdint>

#include "platform/terminal/keyboard.h"

// The ASCII codes of the keys that windows answer to, as KeyPress::ascii gives them.
constexpr std::uint8_t kBackspace = 8, kTab = 9, kEnter = 13, kEsc = 27;

// Waits for a key (giving the idle call meanwhile) and takes it.
KeyPress WaitKey();
