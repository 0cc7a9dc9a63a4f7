// The line ends of a tagline file: a line ends at CR LF, at a CR alone or at an LF alone, and
// 1Ah ends the file. A file that is rewritten keeps the form its lines end with; a file of
// mixed forms, or of no line end at all, counts as CR LF.
#pragma once

#include <string_view>

enum class LineEnd { kCrLf, kCr, kLf };

// The bytes that end a line written in that form.
std::string_view LineEndBytes(LineEnd form);
