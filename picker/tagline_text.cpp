#include "picker/tagline_text.h"

#include "util/strings.h"

void RemoveTildes(Text& line) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < line.size(); ++i)
        if (line[i] != '~') line[kept++] = line[i];
    line.Resize(kept);
}

bool IsDeletedTagline(const Text& tagline) {
    return UpperCase(Copy(tagline, 1, 9)) == UpperCase(Text(kDeletedMark));
}
