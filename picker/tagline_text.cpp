#include "picker/tagline_text.h"

#include "util/strings.h"

void RemoveTildes(Text& line) {
    // Most lines hold none: the loader calls this for every line of the file.
    std::size_t kept = line.View().find('~');
    if (kept == std::string_view::npos) return;
    for (std::size_t i = kept; i < line.size(); ++i)
        if (line[i] != '~') line[kept++] = line[i];
    line.Resize(kept);
}

bool IsDeletedTagline(const Text& tagline) {
    return UpperCase(Copy(tagline, 1, 9)) == UpperCase(Text(kDeletedMark));
}
