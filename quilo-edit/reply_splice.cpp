#include "quilo-edit/reply_splice.h"

namespace {

// The line end of the new lines: the one of the line above them, else the reply's first.
std::string NewLineEnd(const std::vector<ReplyLine>& lines, std::size_t at) {
    if (at > 0 && !lines[at - 1].end.empty()) return lines[at - 1].end;
    for (const ReplyLine& line : lines)
        if (!line.end.empty()) return line.end;
    return "\n";
}

// One pass from left to right, so that a value is never searched for fields again.
std::string WithValues(const std::string& text, const std::map<std::string, std::string>& values) {
    std::string out;
    for (std::size_t at = 0; at < text.size();) {
        bool replaced = false;
        if (text[at] == '{') {
            for (const auto& [field, value] : values) {
                if (text.compare(at, field.size(), field) != 0) continue;
                out += value;
                at += field.size();
                replaced = true;
                break;
            }
        }
        if (!replaced) out.push_back(text[at++]);
    }
    return out;
}

}  // namespace

std::string SplicedReply(const std::vector<ReplyLine>& lines, const ReplyLayout& layout,
                         const std::map<std::string, std::string>& values, const std::vector<std::string>& tagline) {
    std::string out;
    for (std::size_t i = 0; i < layout.old_block_first; ++i)
        out += (layout.own[i] ? WithValues(lines[i].text, values) : lines[i].text) + lines[i].end;
    const std::string end = NewLineEnd(lines, layout.old_block_first);
    const std::size_t above = layout.old_block_first;
    if (above > 0 && lines[above - 1].end.empty()) out += end;  // a last line gets its end
    if (above > layout.body_first && !lines[above - 1].text.empty()) out += end;  // one empty line
    // At the end of a reply without a final line end, the tagline's last line has none either.
    const bool final_end = layout.insert_at < lines.size() || lines.empty() || !lines.back().end.empty();
    for (std::size_t i = 0; i < tagline.size(); ++i)
        out += tagline[i] + (i + 1 < tagline.size() || final_end ? end : std::string());
    for (std::size_t i = layout.insert_at; i < lines.size(); ++i) out += lines[i].text + lines[i].end;
    return out;
}
