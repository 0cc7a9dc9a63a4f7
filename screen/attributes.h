// Colour attributes in the PC text-mode layout: bits 0..3 foreground, bits 4..6
// background, bit 7 blink.
#pragma once

#include <cstdint>

#include "platform/text/text.h"

std::uint8_t MakeAttr(int foreground, int background);  // (bg * 16 + fg) taken to 8 bits
std::uint8_t FgOf(std::uint8_t attr);
std::uint8_t BgOf(std::uint8_t attr);
// Foreground and background swapped; a bright foreground becomes a background with the
// blink bit set.
std::uint8_t InverseAttr(std::uint8_t attr);
Text RepeatChar(char character, int count);
