// A cursor that a program hid comes back without its shape or blinking changed.
#include <gtest/gtest.h>

#include <string>

#include "platform/terminal/cursor_codes.h"

namespace {

TEST(CursorCodesTest, ShowingUndoesTheHidingAloneWhereTheTerminalAllows) {
    struct Case {
        std::string hide, normal, show;
        const char* what;
    };
    const Case cases[] = {
        // xterm: the normal cursor would also end blinking (mode 12).
        {"\x1b[?25l", "\x1b[?12l\x1b[?25h", "\x1b[?25h", "xterm"},
        // screen and tmux: the normal cursor would also end the very visible one (mode 34).
        {"\x1b[?25l", "\x1b[34h\x1b[?25h", "\x1b[?25h", "screen"},
        {"\x1b[?7l", "\x1b[?7h\x1b[?12l", "\x1b[?7h", "another single mode"},
        // A hiding of more than one mode, or of another form: the terminal's normal cursor.
        {"\x1b[?25l\x1b[?1c", "\x1b[?25h\x1b[?0c", "\x1b[?25h\x1b[?0c", "linux"},
        {"\x1b[?l", "\x1b[?25h", "\x1b[?25h", "no mode number"},
        {"\x1b[?25h", "\x1b[?25h", "\x1b[?25h", "a set, not a reset"},
        {"\x1b[?2;5l", "N", "N", "two modes"},
        {"", "", "", "nothing to undo"},
    };
    for (const Case& c : cases) EXPECT_EQ(ShowAfterHide(c.hide, c.normal), c.show) << c.what;
}

}  // namespace
