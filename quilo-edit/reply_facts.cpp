/*
 * Gathers who a reply goes to, who writes it and in which area, and lays that out as the text of
 * MSGINFO.SYS. ReadQuoteHeader takes receiver and area from a quote line, MailReaderUser looks for
 * the writer's name, which the caller stores in the facts, and MessageInfoText formats the result.
 * The facts must be filled before MessageInfoText runs; a receiver or area not found keeps its
 * default.
 */
#include "quilo-edit/reply_facts.h"

#include <cstdio>

#include "platform/files.h"
#include "platform/text_file.h"

namespace {

constexpr std::string_view kHeaderStart = "-=> ";
constexpr std::string_view kWroteTo = " wrote to ";
constexpr std::string_view kIn = " in ";
constexpr std::string_view kHeaderEnd = " <=-";

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

bool SameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Folds ASCII a to z only, so the result does not depend on the locale.
        auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
        if (upper(a[i]) != upper(b[i])) return false;
    }
    return true;
}

// The value of "UserName:" in a .mmailrc, or empty.
std::string UserNameIn(const std::string& path) {
    TextFile file;
    if (TextOpenRead(path, file) != kDosOk) return std::string();
    std::string name;
    std::string line;
    // A "UserName:" line without a value leaves name empty, so the search goes on to a later one;
    // a read error ends it like the end of the file.
    while (name.empty() && !TextEof(file) && TextReadLongLine(file, line) == kDosOk) {
        const std::size_t colon = line.find(':');
        if (colon != std::string::npos && SameLetters(Trimmed(std::string_view(line).substr(0, colon)), "UserName"))
            name = Trimmed(std::string_view(line).substr(colon + 1));
    }
    TextClose(file);
    return name;
}

}  // namespace

void ReadQuoteHeader(std::string_view line, ReplyFacts& facts) {
    line = Trimmed(line);
    // The length test keeps start and end from sharing characters, which would make the length of
    // inner below wrap around.
    if (line.size() < kHeaderStart.size() + kHeaderEnd.size() || !line.starts_with(kHeaderStart) ||
        !line.ends_with(kHeaderEnd))
        return;
    const std::string_view inner = line.substr(kHeaderStart.size(), line.size() - kHeaderStart.size() - kHeaderEnd.size());
    const std::size_t wrote = inner.find(kWroteTo);
    // The last " in " counts, so a TO that itself contains " in " does not cut the area short.
    const std::size_t in = inner.rfind(kIn);
    // In "Ann wrote to Bob in NEWS" wrote is 3 and in is 16, not below 3 + 10, so it passes. An "
    // in " inside FROM alone fails here, before facts is touched.
    if (wrote == std::string_view::npos || in == std::string_view::npos || in < wrote + kWroteTo.size()) return;
    const std::string_view from = Trimmed(inner.substr(0, wrote));
    if (from.empty()) return;
    facts.receiver = from;
    facts.area = Trimmed(inner.substr(in + kIn.size()));
}

std::string MailReaderUser() {
    std::string user = GetEnvironment("QUILO_USER");
    if (!user.empty()) return user;
    const std::string mmail = GetEnvironment("MMAIL");
    if (!mmail.empty()) user = UserNameIn(mmail + "/.mmailrc");
    const std::string home = GetEnvironment("HOME");
    if (user.empty() && !home.empty()) user = UserNameIn(home + "/.mmailrc");
    return user;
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
        {"Subject", ""},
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
    for (const auto& [label, value] : lines) {
        std::string labelled = label;
        // The longest label has 11 characters, so padding to 14 cuts none; a label over 14 would
        // lose its end.
        labelled.resize(14, ' ');
        text += labelled + value + "\r\n";
    }
    return text;
}
