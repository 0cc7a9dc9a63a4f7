// The new reply, built from the bytes of the one the editor left: the tagline block goes in
// at its place (above the signature, else at the end; an earlier run's block leaves), and
// the macro fields of the user's own lines take their values. Every other byte, each line
// end and the presence of a final line end stay as they were.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "quilo-edit/reply_layout.h"

// tagline: the block's lines in the reply's charset, without line ends; values: each field
// ("{FIRSTNAME}") with its value in the reply's charset.
std::string SplicedReply(const std::vector<ReplyLine>& lines, const ReplyLayout& layout,
                         const std::map<std::string, std::string>& values, const std::vector<std::string>& tagline);
