// The console's yes/no question, shared by the pop-up and the set-up program.
#pragma once

#include "platform/text/text.h"

// Writes question and "(y/n) ", then takes keys without echo, writing each one upper-cased
// (a control or extended key shows nothing), until one is "Y", "N" or "J"; then ends the line. Only "Y" answers yes: "J" (the Dutch
// "ja") ends the question too, but as a no.
bool AskYesNo(const Text& question);
