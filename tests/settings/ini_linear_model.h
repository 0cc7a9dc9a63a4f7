// The INI store's rules carried out literally on a list of lines: every lookup scans from
// the top for the section and then through it for the key. The tests hold the indexed store
// against it, and the benchmark times both.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/text/text.h"
#include "settings/ini_store.h"

struct LinearIni {
    std::vector<std::string> lines;
    std::string after_mark;  // the end mark and what follows it, unless only marks
    std::string line_end = "\r\n";  // the one form the file's line ends had, else CR LF
    bool line_end_met = false;      // whether the file had a line end at all

    static std::string_view Meaning(const std::string& line) {
        return std::string_view(line).substr(0, Text::kMax);
    }
    static bool IsHeader(const std::string& line) { return !line.empty() && line[0] == '['; }

    // The file's bytes as the store reads them: lines end at CR LF, at CR and at LF, 1Ah
    // ends the file, empty lines are dropped (so a CR LF may count as two line ends here);
    // what follows the end mark is kept for the commit.
    void Load(std::string_view bytes) {
        lines.clear();
        after_mark.clear();
        line_end = OneLineEnd(bytes.substr(0, bytes.find('\x1a')));
        line_end_met = bytes.substr(0, bytes.find('\x1a')).find_first_of("\r\n") != std::string_view::npos;
        std::size_t mark = bytes.find('\x1a');
        if (mark != std::string_view::npos && bytes.find_first_not_of('\x1a', mark) != std::string_view::npos)
            after_mark = bytes.substr(mark);
        std::string line;
        for (char c : bytes) {
            if (c == '\x1a') break;
            if (c == '\r' || c == '\n') {
                if (!line.empty()) lines.push_back(line);
                line.clear();
            } else {
                line += c;
            }
        }
        if (!line.empty()) lines.push_back(line);
    }

    bool FindSection(const Text& section, std::size_t& start, std::size_t& end) const {
        Text target = IniUpperCase("[" + section + "]");
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (!IsHeader(lines[i])) continue;
            Text head = IniUpperCase(Text(Meaning(lines[i])));
            int bracket = Pos(']', head);
            if (bracket == 0) continue;  // a header without "]" matches no section
            head = Copy(head, 1, bracket);
            if (!(head == target)) continue;
            start = i;
            end = lines.size() - 1;
            for (std::size_t j = i + 1; j < lines.size(); ++j)
                if (IsHeader(lines[j])) {
                    end = j;
                    break;
                }
            return true;
        }
        return false;
    }

    // -2 no section, -1 no key, else the entry's index. Headers and comments have no key.
    long FindKey(const Text& section, const Text& key) const {
        std::size_t start = 0, end = 0;
        if (!FindSection(section, start, end)) return -2;
        Text wanted = IniUpperCase(key);
        for (std::size_t i = start; i <= end; ++i) {
            if (lines[i][0] == ';' || IsHeader(lines[i])) continue;
            std::string_view meaning = Meaning(lines[i]);
            std::size_t equals = meaning.find('=');
            Text line_key(equals == std::string_view::npos ? std::string_view() : meaning.substr(0, equals));
            if (IniUpperCase(line_key) == wanted) return static_cast<long>(i);
        }
        return -1;
    }

    Text Read(const Text& section, const Text& key, const Text& default_value) const {
        long found = FindKey(section, key);
        if (found < 0) return default_value;
        const std::string& line = lines[static_cast<std::size_t>(found)];
        std::size_t equals = Meaning(line).find('=');
        return equals == std::string_view::npos ? Text() : Text(std::string_view(line).substr(equals + 1));
    }

    // The three rows of WriteIniString after the commit row.
    void Write(const Text& section, const Text& key, const Text& value) {
        std::size_t start = 0, end = 0;
        // Names no lookup could find again are never written.
        const std::string key_text = key.Str();
        if (key_text.find('=') != std::string::npos || key_text.rfind(';', 0) == 0 || key_text.rfind('[', 0) == 0 ||
            section.Str().find(']') != std::string::npos)
            return;
        if (key == "NILL" && value == "NILL") {
            if (!FindSection(section, start, end)) return;
            std::size_t stop = IsHeader(lines[end]) && end != start ? end : lines.size();
            lines.erase(lines.begin() + static_cast<long>(start), lines.begin() + static_cast<long>(stop));
            return;
        }
        long found = FindKey(section, key);
        if (value == "NILL") {
            if (found >= 0) lines.erase(lines.begin() + found);
            return;
        }
        std::string entry = key.Str() + "=" + value.Str();
        if (found >= 0) {
            lines[static_cast<std::size_t>(found)] = entry;
        } else if (found == -1) {
            FindSection(section, start, end);
            std::size_t at = IsHeader(lines[end]) && end != start ? end : lines.size();
            lines.insert(lines.begin() + static_cast<long>(at), entry);
        } else {
            lines.push_back(Text("[" + section + "]").Str());
            lines.push_back(entry);
        }
    }

    static std::string OneLineEnd(std::string_view bytes) {
        bool crlf = false, cr = false, lf = false;
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
                crlf = true;
                ++i;
            } else if (bytes[i] == '\r') {
                cr = true;
            } else if (bytes[i] == '\n') {
                lf = true;
            }
        }
        if (crlf + cr + lf != 1) return "\r\n";
        return cr ? "\r" : lf ? "\n" : "\r\n";
    }

    std::string FileText() const {
        std::string text;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (i > 0 && IsHeader(lines[i])) text += line_end;
            text += lines[i] + line_end;
        }
        return text + after_mark;
    }
};
