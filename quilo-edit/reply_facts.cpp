/*
 * Takes the facts about a reply from its mail headers, quote header or attribution line, and lays
 * them out as the text of MSGINFO.SYS. The Read functions fill one ReplyFacts and overwrite the
 * fields they find, so when several run on the same facts the later one wins. MailboxName and
 * MailboxAddress split an address, both after FirstMailbox has cut the header down to one mailbox.
 */
#include "quilo-edit/reply_facts.h"

#include <cstdio>

#include "quilo-edit/reader_text.h"

namespace {

constexpr std::string_view kHeaderStart = "-=> ";
constexpr std::string_view kWroteTo = " wrote to ";
constexpr std::string_view kIn = " in ";
constexpr std::string_view kHeaderEnd = " <=-";

// Trims before the quotes come off, so that they stand at the ends, and again for blanks that
// stood inside them.
std::string_view Unquoted(std::string_view text) {
    text = Trimmed(text);
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
    return Trimmed(text);
}

// The first mailbox of a header: up to a comma outside quotes and angle brackets.
std::string_view FirstMailbox(std::string_view header) {
    bool quoted = false;
    bool angled = false;
    for (std::size_t i = 0; i < header.size(); ++i) {
        const char c = header[i];
        if (c == '"') quoted = !quoted;
        else if (!quoted && c == '<') angled = true;
        else if (!quoted && c == '>') angled = false;
        else if (!quoted && !angled && c == ',') return Trimmed(header.substr(0, i));
    }
    return Trimmed(header);
}

// The value of header name in the lines, continuation lines joined; found false when none.
std::string HeaderValue(const std::vector<std::string>& headers, std::string_view name, bool& found) {
    found = false;
    std::string value;
    for (const std::string& line : headers) {
        // Continuation lines count only once the header is found, and the first line that is not
        // one ends the search. So "Subject: a" followed by " b" gives "a b", and a second Subject
        // is ignored.
        if (found && !line.empty() && (line[0] == ' ' || line[0] == '\t')) {
            value += ' ' + std::string(Trimmed(line));
            continue;
        }
        if (found) break;
        const std::size_t colon = line.find(':');
        if (colon != std::string::npos && SameLetters(std::string_view(line).substr(0, colon), name)) {
            found = true;
            value = Trimmed(std::string_view(line).substr(colon + 1));
        }
    }
    return value;
}

}  // namespace

void ReadQuoteHeader(std::string_view line, ReplyFacts& facts) {
    line = Trimmed(line);
    // The length test keeps start and end from sharing a blank: "-=> <=-" passes both other tests
    // with 7 characters, and the subtraction of 4 + 4 below would wrap around.
    if (line.size() < kHeaderStart.size() + kHeaderEnd.size() || !line.starts_with(kHeaderStart) ||
        !line.ends_with(kHeaderEnd))
        return;
    const std::string_view inner = line.substr(kHeaderStart.size(), line.size() - kHeaderStart.size() - kHeaderEnd.size());
    const std::size_t wrote = inner.find(kWroteTo);
    // The last " in " counts, so "Jan wrote to Piet in Bonn in CHAT" gives the area CHAT. One that
    // stands before " wrote to ", as in "Jan in Bonn wrote to Piet", is no area and the line is
    // refused.
    const std::size_t in = inner.rfind(kIn);
    if (wrote == std::string_view::npos || in == std::string_view::npos || in < wrote + kWroteTo.size()) return;
    const std::string_view from = Trimmed(inner.substr(0, wrote));
    // Tested before the first assignment, so a refused line changes neither field.
    if (from.empty()) return;
    facts.receiver = from;
    facts.area = Trimmed(inner.substr(in + kIn.size()));
}

void ReadAttribution(std::string_view line, ReplyFacts& facts) {
    line = Trimmed(line);
    constexpr std::string_view kWrote = " wrote:";
    if (!line.starts_with("On ") || !line.ends_with(kWrote)) return;
    std::string_view who = line.substr(0, line.size() - kWrote.size());
    // The date may hold commas, so the name starts after the last one: "On Mon, 10:00, Jan wrote:"
    // gives Jan.
    const std::size_t comma = who.rfind(", ");
    if (comma == std::string_view::npos) return;
    who = Trimmed(who.substr(comma + 2));
    if (who.empty()) return;
    facts.receiver = MailboxName(who);
    // Without an "@" MailboxAddress would hand back the bare name, so the area keeps its earlier
    // value.
    if (who.find('@') != std::string_view::npos) facts.area = MailboxAddress(who);
}

void ReadMailHeaders(const std::vector<std::string>& headers, ReplyFacts& facts) {
    // One flag serves all three lookups, because HeaderValue resets it at its start.
    bool found = false;
    if (const std::string from = HeaderValue(headers, "From", found); found && !from.empty())
        facts.sender = MailboxName(from);
    if (const std::string to = HeaderValue(headers, "To", found); found && !to.empty()) {
        facts.receiver = MailboxName(to);
        facts.area = MailboxAddress(to);
    }
    if (const std::string subject = HeaderValue(headers, "Subject", found); found) facts.subject = subject;
}

std::string MailboxName(std::string_view header) {
    const std::string_view mailbox = FirstMailbox(header);
    const std::size_t open = mailbox.rfind('<');
    if (open != std::string_view::npos) {
        const std::string_view name = Unquoted(mailbox.substr(0, open));
        // A mailbox that is only "<address>" has no name in front, so the address stands in for
        // it.
        return std::string(name.empty() ? MailboxAddress(mailbox) : name);
    }
    const std::size_t paren = mailbox.find('(');
    if (paren != std::string_view::npos && mailbox.back() == ')') {
        const std::string_view name = Trimmed(mailbox.substr(paren + 1, mailbox.size() - paren - 2));
        if (!name.empty()) return std::string(name);
    }
    return MailboxAddress(mailbox);
}

std::string MailboxAddress(std::string_view header) {
    const std::string_view mailbox = FirstMailbox(header);
    const std::size_t open = mailbox.rfind('<');
    const std::size_t close = mailbox.rfind('>');
    if (open != std::string_view::npos && close != std::string_view::npos && close > open)
        return std::string(Trimmed(mailbox.substr(open + 1, close - open - 1)));
    // When there is no parenthesis paren is npos, and substr takes the whole mailbox.
    const std::size_t paren = mailbox.find('(');
    return std::string(Trimmed(mailbox.substr(0, paren)));
}

std::string MessageInfoText(const ReplyFacts& facts, std::string_view message_path, const DosDate& date,
                            const DosTime& time) {
    char date_text[16];
    char time_text[16];
    std::snprintf(date_text, sizeof date_text, "%04d%02d%02d", date.year, date.month, date.day);
    std::snprintf(time_text, sizeof time_text, "%02d%02d%02d", time.hour, time.minute, time.second);
    // Each value stands from column 15, behind a label the pop-up does not read.
    const std::pair<const char*, std::string> lines[] = {
        {"Format", "1"},
        {"MessageFile", std::string(message_path)},
        {"From", facts.sender},
        {"To", facts.receiver},
        {"Subject", facts.subject},
        {"Date", date_text},
        {"Time", time_text},
        {"Area", facts.area},
        {"AreaDesc", ""},
        {"Origin", ""},
        {"FromAddress", ""},
        {"ToAddress", ""},
        {"Group", "MULTIMAIL 1"},
        {"Reserved", ""},
    };
    std::string text;
    // With labels left unread, a value is known by its row, so empty values still get a line and
    // the order must stay.
    for (const auto& [label, value] : lines) {
        std::string labelled = label;
        // Pads the label to 14 characters; a longer one would be cut, and the longest here have
        // 11.
        labelled.resize(14, ' ');
        text += labelled + value + "\r\n";
    }
    return text;
}
