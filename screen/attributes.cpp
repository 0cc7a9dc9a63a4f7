/*
 * Packs and unpacks colour attributes, and builds runs of one character.
 */
#include "screen/attributes.h"

std::uint8_t MakeAttr(int foreground, int background) {
    return static_cast<std::uint8_t>(background * 16 + foreground);
}

std::uint8_t FgOf(std::uint8_t attr) { return attr & 0x0F; }

std::uint8_t BgOf(std::uint8_t attr) { return (attr >> 4) & 0x07; }

// 0x1E becomes 0xE1; a blink bit in attr is lost.
std::uint8_t InverseAttr(std::uint8_t attr) { return MakeAttr(BgOf(attr), FgOf(attr)); }

// A count of zero or less gives empty text.
Text RepeatChar(char character, int count) {
    Text text;
    for (int i = 0; i < count && text.size() < Text::kMax; ++i) text += character;
    return text;
}
