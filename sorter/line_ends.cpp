/*
 * Gives the bytes for each line-end form, CR LF being the fallback.
 */
#include "sorter/line_ends.h"

std::string_view LineEndBytes(LineEnd form) {
    switch (form) {
        case LineEnd::kCr: return "\r";
        case LineEnd::kLf: return "\n";
        case LineEnd::kCrLf: break;
    }
    return "\r\n";
}
