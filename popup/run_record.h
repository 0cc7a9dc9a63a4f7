// The records of one run of the pop-up: what it took from the host's message and from the
// random-lines file, and what the set-up launch reported. main builds the run record and
// passes it down; each part takes the piece it reads or fills.
#pragma once

#include <cstdint>

#include "platform/text/text.h"
#include "screen/cursor.h"
#include "util/calendar.h"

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

// What the message scan counted, for {QUOTE}. The counts are 32-bit: a message of more
// lines than 16 bits count would wrap them into a share below 0 or above 100 per cent.
struct MessageScanRecord {
    std::int32_t QuotedLineCount = 0;
    std::int32_t TextLineCount = 0;
    std::int16_t QuotePercent = 0;  // 0..100
};

// Lines for the {RANDOM} macro, from the random-lines file.
constexpr int kRandomLineSlots = 20;
struct RandomLinesRecord {
    FixedText<40> Lines[kRandomLineSlots];
    std::int16_t Count = 0;
};

struct PopupRunRecord {
    CalendarRecord Calendar;  // the run's day and country, read at start-up
    CursorRecord Cursor;      // the shape the cursor is shown in
    MessageInfoRecord MessageInfo;
    MessageScanRecord Scan;
    RandomLinesRecord RandomLines;
    std::uint16_t ExecResult = 0;  // status of the last set-up run: type << 8 | exit code
};
