// The parts of a reply as the mail reader hands it to its editor: the lines with their own
// line ends, the header block (mutt's edit_headers), the quoted original, the signature, a
// tagline block that an earlier run added, and the lines the user typed. Nothing here changes
// a byte; the splice (reply_splice.h) builds the new reply from these parts.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "quilo-edit/reader_settings.h"

// One line of the reply: its text bytes, then its line end ("\r\n", "\n", "\r" or none on
// a last line without one).
struct ReplyLine {
    std::string text;
    std::string end;
};

std::vector<ReplyLine> LinesOfReply(std::string_view bytes);

// How an earlier run's tagline block looks: its lines begin with the marker and a blank, and
// a tearline may follow them.
struct TaglineForm {
    std::string marker = ".!.";
    std::string tearline_start = "___ QUILO 1.12";  // the tearline text before its macros
};

struct ReplyLayout {
    std::size_t body_first = 0;                 // the first line after the header block
    std::size_t insert_at = 0;                  // the line the tagline block goes before
    std::size_t signature_at = 0;               // the "-- " line; the line count without one
    std::size_t old_block_first = 0;            // an earlier run's block: lines first..insert_at
    std::vector<bool> own;                      // per line: a line the user typed
};

// A line of the quoted original: after blanks, at most five letters or digits of a quote
// prefix ("JV" of " JV> "), then ">".
bool IsQuotedLine(std::string_view text);

// The layout of edited, the reply as the editor left it; original is the reply as the mail
// reader handed it over (the lines the user did not type are in there).
ReplyLayout LayoutOfReply(const std::vector<ReplyLine>& edited, const std::vector<ReplyLine>& original,
                          MailReader reader, const TaglineForm& form);

// The {NAME} fields of text, in order, as they stand (the braces included).
std::vector<std::string> MacroFieldsOf(std::string_view text);
