// What the pop-up learns about a reply that a mail reader's editor file does not say in a
// MSGINFO.SYS of its own: the receiver and area from the quote header, the writer from the
// mail reader's settings, and the time of the run.
#pragma once

#include <string>
#include <string_view>

#include "platform/host.h"

struct ReplyFacts {
    std::string receiver = "All";
    std::string area;
    std::string sender;
};

// The quote header as the advised QuoteHead writes it, "-=> FROM wrote to TO in AREA <=-":
// the reply goes to FROM, in AREA. A line of any other form leaves receiver "All" and no area.
void ReadQuoteHeader(std::string_view line, ReplyFacts& facts);

// QUILO_USER, else the UserName of the mail reader's .mmailrc in $MMAIL, else in the home
// directory; empty when none says.
std::string MailReaderUser();

// MSGINFO.SYS for the message at message_path (code page 437, CR LF lines), group
// "MULTIMAIL 1".
std::string MessageInfoText(const ReplyFacts& facts, std::string_view message_path, const DosDate& date,
                            const DosTime& time);
