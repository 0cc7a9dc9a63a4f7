// What the pop-up learns about a reply that a mail reader's editor file does not say in a
// MSGINFO.SYS of its own: the receiver, subject and area from the reply's headers, its quote
// header or its attribution line, the writer from the reader's settings, and the time.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/process/host.h"

struct ReplyFacts {
    std::string receiver = "All";
    std::string area;
    std::string sender;
    std::string subject;
};

// The quote header as the advised QuoteHead writes it, "-=> FROM wrote to TO in AREA <=-":
// the reply goes to FROM, in AREA. A line of any other form leaves the facts as they are.
void ReadQuoteHeader(std::string_view line, ReplyFacts& facts);

// An attribution line as mutt and neomutt write it, "On DATE, NAME wrote:": the reply goes
// to NAME. A line of any other form leaves the facts as they are.
void ReadAttribution(std::string_view line, ReplyFacts& facts);

// The header lines of a reply (mutt's edit_headers): From gives the sender, To the receiver
// and, by its address, the area, Subject the subject. An empty header says nothing.
void ReadMailHeaders(const std::vector<std::string>& headers, ReplyFacts& facts);

// The name of the first mailbox of an address header ("Jan de Vries <jan@example.org>",
// "jan@example.org (Jan de Vries)"), else its address; quotes taken off.
std::string MailboxName(std::string_view header);
// The address of the first mailbox of an address header.
std::string MailboxAddress(std::string_view header);

// MSGINFO.SYS for the message at message_path (code page 437, CR LF lines), group
// "MULTIMAIL 1"; the facts are in code page 437 already.
std::string MessageInfoText(const ReplyFacts& facts, std::string_view message_path, const DosDate& date,
                            const DosTime& time);
