// The mail reader's directory offered by quilo-init. A reader without TerMail (MultiMail,
// mutt, neomutt) replies through quilo-edit, whose own mail reader directory quilo-init makes
// and hands to setup in QUILO_MAIL_DIRECTORY: setup takes it as the answer to its directory
// question, and asks nothing about hooking its TM.CFG, which is quilo-edit's and never
// changes.
#pragma once

#include "platform/text/text.h"

// True when QUILO_MAIL_DIRECTORY names a directory that holds a TM.CFG: termail_path is then
// that directory, and the line that says so stands where the question would.
bool TakeOfferedMailDirectory(Text& termail_path);
