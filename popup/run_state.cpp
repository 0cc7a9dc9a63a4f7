/*
 * Storage for the globals that the message scan, the picker call, the rewrite and the set-up
 * launch share.
 */
#include "popup/run_state.h"

MessageInfoRecord MessageInfo;
bool NoTagline = false;
Text Tagline;
Text DiagnosticArgument;
FixedText<40> RandomLines[kRandomLineSlots];
std::int16_t RandomLineCount = 0;
std::int16_t QuotedLineCount = 0;
std::int16_t TextLineCount = 0;
std::int16_t QuotePercent = 0;
std::uint16_t ExecResult = 0;
