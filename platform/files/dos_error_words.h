// The DOS errors of the file layer in words, for the lines that tell the user what failed.
#pragma once

#include "platform/text/text.h"

// "access denied" for 5 and so on; "DOS error N" for a number without words of its own.
Text DosErrorWords(int dos_error);
