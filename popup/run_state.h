// The program-wide state of one run of the pop-up.
#pragma once

#include <cstdint>

#include "platform/text/text.h"
#include "util/version.h"

// The host's description of the message just edited, from MSGINFO.SYS.
struct MessageInfoRecord {
    FixedText<1> FormatMark;
    Text MessageFile;  // a path: whole, never cut
    FixedText<35> Sender;
    FixedText<35> Receiver;
    FixedText<70> Subject;
    FixedText<10> DateWritten;
    FixedText<6> TimeWritten;
    FixedText<60> Area;
    FixedText<20> SenderAddress;
    FixedText<20> ReceiverAddress;
    FixedText<5> SenderZone;
    FixedText<5> ReceiverZone;
    FixedText<60> Group;
};

extern MessageInfoRecord MessageInfo;
extern bool NoTagline;           // the area's tagline file is "NO"
extern Text Tagline;             // the chosen tagline; empty when none was chosen
extern Text DiagnosticArgument;  // the first argument, upper-cased

// Lines for the {RANDOM} macro, from the random-lines file.
constexpr int kRandomLineSlots = 20;
extern FixedText<40> RandomLines[kRandomLineSlots];
extern std::int16_t RandomLineCount;

extern std::int16_t QuotedLineCount;
extern std::int16_t TextLineCount;
extern std::int16_t QuotePercent;

extern std::uint16_t ExecResult;  // status of the last set-up run: type << 8 | exit code
