/*
 * Turns the final "l" of a single-mode hide sequence into "h", and otherwise falls back to normal.
 */
#include "platform/terminal/cursor_codes.h"

std::string ShowAfterHide(std::string_view hide, std::string_view normal) {
    constexpr std::string_view kPrivateMode = "\x1b[?";
    bool one_mode = hide.size() > kPrivateMode.size() + 1 && hide.starts_with(kPrivateMode) &&
                    hide.back() == 'l';
    // Digits only: the ";" in "\x1b[?25;1l" marks two modes, so normal is returned.
    for (std::size_t i = kPrivateMode.size(); one_mode && i + 1 < hide.size(); ++i)
        one_mode = hide[i] >= '0' && hide[i] <= '9';
    if (!one_mode) return std::string(normal);
    std::string show(hide);
    show.back() = 'h';
    return show;
}
