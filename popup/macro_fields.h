// The macro fields of a mail reader's reply, filled in for quilo-edit. quilo-edit hands the
// pop-up the {MACRO} fields that the user typed in the reply's own lines, one field a line
// (code page 437) in the file that QUILO_MACRO_FIELDS names, in place of letting the body
// rewrite change the reply. Once a tagline is chosen, and only when MsgScan asks for the
// body's macros, the pop-up puts each line's expansion in its place: macros only, no marker
// acts on a field, and a field whose value would not fit stays as it was.
#pragma once

#include "popup/run_record.h"
#include "settings/settings.h"

// Fills in the fields of the file QUILO_MACRO_FIELDS names, when it names one. A file that
// cannot be read or written is left as it is: quilo-edit then fills in nothing.
void FillMacroFields(const PopupRunRecord& run, const SettingsRecord& settings);
