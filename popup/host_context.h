// The host's message context: the start-up checks, MSGINFO.SYS, and the choice of the
// tagline file and the user identity for this message.
#pragma once

#include "platform/text/text.h"

// Runs the checks and choices in their order; may end the program (exit codes 0, 1, 2).
void LoadHostContext();

// Fills MessageInfo from the file; ends the program when it is of another format.
void ReadMessageInfo(const Text& path);

// The area's tagline file, the user identity and the zones from QUILO.INI; ends the program
// when the area wants no tagline. Run again after the set-up program has rewritten the file.
void ChooseTaglineFileAndIdentity();
