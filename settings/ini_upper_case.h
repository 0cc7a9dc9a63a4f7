// The letter case in which the settings file's sections and keys are compared.
#pragma once

#include "platform/text/text.h"

// a..z to A..Z, and the three code page 865 letters ae, o-stroke and a-ring to their
// capitals (91h to 92h, 9Bh to 9Dh, 86h to 8Fh). Nothing else changes.
char IniUpperCase(char c);
Text IniUpperCase(const Text& s);
