#include "quilo-edit/reply_layout.h"

#include <map>

namespace {

constexpr std::size_t kQuotePrefixLength = 5;
constexpr std::size_t kLongestMacroName = 30;

bool IsHeaderName(std::string_view text) {
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0) return false;
    for (std::size_t i = 0; i < colon; ++i)
        if (text[i] <= ' ' || text[i] > '~') return false;
    return true;
}

// mutt's edit_headers: header lines from the first line on, up to an empty line.
std::size_t BodyFirst(const std::vector<ReplyLine>& lines, MailReader reader) {
    if (reader != MailReader::kMutt || lines.empty() || !IsHeaderName(lines[0].text)) return 0;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string& text = lines[i].text;
        if (text.empty()) return i + 1;
        if (text[0] != ' ' && text[0] != '\t' && !IsHeaderName(text)) return 0;
    }
    return 0;
}

std::size_t SignatureAt(const std::vector<ReplyLine>& lines, std::size_t body_first, MailReader reader) {
    if (reader != MailReader::kMutt) return lines.size();
    for (std::size_t i = lines.size(); i > body_first; --i)
        if (lines[i - 1].text == "-- ") return i - 1;
    return lines.size();
}

// The first line of an earlier run's block that ends right before at: marker lines, maybe a
// tearline, with an empty line or the body's start above them. at itself when there is none.
std::size_t OldBlockFirst(const std::vector<ReplyLine>& lines, std::size_t body_first, std::size_t at,
                          const TaglineForm& form) {
    std::size_t first = at;
    if (first > body_first && lines[first - 1].text.starts_with(form.tearline_start)) --first;
    const std::string marker = form.marker + ' ';
    std::size_t tagline_lines = 0;
    while (first > body_first && lines[first - 1].text.starts_with(marker)) {
        --first;
        ++tagline_lines;
    }
    if (tagline_lines == 0 || (first > body_first && !lines[first - 1].text.empty())) return at;
    return first;
}

}  // namespace

std::vector<ReplyLine> LinesOfReply(std::string_view bytes) {
    std::vector<ReplyLine> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find_first_of("\r\n", start);
        ReplyLine line;
        if (end == std::string_view::npos) {
            line.text = bytes.substr(start);
            start = bytes.size();
        } else {
            line.text = bytes.substr(start, end - start);
            const std::size_t end_length = bytes.compare(end, 2, "\r\n") == 0 ? 2 : 1;
            line.end = bytes.substr(end, end_length);
            start = end + end_length;
        }
        lines.push_back(line);
    }
    return lines;
}

bool IsQuotedLine(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
    // A prefix is the writer's initials: letters and digits, so that "-=>" of a quote header
    // is none.
    for (std::size_t prefix = 0; at < text.size() && prefix <= kQuotePrefixLength; ++prefix, ++at) {
        const unsigned char c = static_cast<unsigned char>(text[at]);
        if (c == '>') return true;
        const bool initial = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c >= 0x80;
        if (!initial) return false;
    }
    return false;
}

ReplyLayout LayoutOfReply(const std::vector<ReplyLine>& edited, const std::vector<ReplyLine>& original,
                          MailReader reader, const TaglineForm& form) {
    ReplyLayout layout;
    layout.body_first = BodyFirst(edited, reader);
    layout.signature_at = SignatureAt(edited, layout.body_first, reader);
    // The tagline goes above the signature, else after the last line.
    layout.insert_at = layout.signature_at;
    layout.old_block_first = OldBlockFirst(edited, layout.body_first, layout.insert_at, form);

    // An earlier run's block is one that the reader handed over as it stands now.
    const std::size_t original_first = BodyFirst(original, reader);
    const std::size_t original_at = SignatureAt(original, original_first, reader);
    const std::size_t original_block = OldBlockFirst(original, original_first, original_at, form);
    const std::size_t block_size = layout.insert_at - layout.old_block_first;
    bool handed_over_so = block_size > 0 && original_at - original_block == block_size;
    for (std::size_t i = 0; handed_over_so && i < block_size; ++i)
        handed_over_so = edited[layout.old_block_first + i].text == original[original_block + i].text;
    if (!handed_over_so) layout.old_block_first = layout.insert_at;

    // The user typed the lines of the body that the reader did not hand over, and that quote
    // nothing.
    std::map<std::string, int> handed_over;
    for (const ReplyLine& line : original) ++handed_over[line.text];
    layout.own.assign(edited.size(), false);
    for (std::size_t i = 0; i < edited.size(); ++i) {
        int& count = handed_over[edited[i].text];
        if (count > 0) {
            --count;
            continue;
        }
        const bool in_body = i >= layout.body_first && i < layout.signature_at &&
                             (i < layout.old_block_first || i >= layout.insert_at);
        layout.own[i] = in_body && !IsQuotedLine(edited[i].text);
    }
    return layout;
}

std::vector<std::string> MacroFieldsOf(std::string_view text) {
    std::vector<std::string> fields;
    for (std::size_t open = text.find('{'); open != std::string_view::npos; open = text.find('{', open + 1)) {
        std::size_t end = open + 1;
        while (end < text.size() && end - open - 1 <= kLongestMacroName &&
               ((text[end] >= 'A' && text[end] <= 'Z') || (text[end] >= 'a' && text[end] <= 'z') ||
                (text[end] >= '0' && text[end] <= '9') || text[end] == '_'))
            ++end;
        if (end < text.size() && text[end] == '}' && end > open + 1) fields.emplace_back(text.substr(open, end - open + 1));
    }
    return fields;
}
