// Mouse reports in a terminal's bytes: keys while a window wants them, nothing otherwise.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/terminal/key_decode.h"
#include "platform/terminal/mouse.h"

namespace {

// What the mouse keys of bytes stand for, one "action column,row" each; other keys as
// "key ASCII/SCAN".
std::vector<std::string> Decoded(const std::string& bytes) {
    std::vector<std::string> shown;
    KeyByteSource source(bytes);
    for (;;) {
        KeyPress key;
        const DecodeResult result = DecodeKey(source, key);
        if (result == DecodeResult::kEnd) break;
        if (result != DecodeResult::kKey) continue;
        if (!IsMouseKey(key)) {
            shown.push_back("key " + std::to_string(key.ascii) + "/" + std::to_string(key.scan));
            continue;
        }
        const MouseReport report = MouseReportOfKey(key);
        static const char* const kNames[] = {"none", "click", "double", "wheel-up", "wheel-down"};
        shown.push_back(std::string(kNames[static_cast<int>(report.action)]) + " " +
                        std::to_string(report.column) + "," + std::to_string(report.row));
    }
    return shown;
}

// The old form's bytes: each value 32 above.
std::string OldForm(int buttons, int column, int row) {
    return std::string("\x1b[M") + static_cast<char>(buttons + 32) + static_cast<char>(column + 32) +
           static_cast<char>(row + 32);
}

class MouseDecodeTest : public testing::Test {
protected:
    // As the terminal does when it reports the mouse.
    void SetUp() override { SetMouseReporting(true); }
    void TearDown() override { SetMouseReporting(false); }
};

TEST_F(MouseDecodeTest, PressesAndTheWheelAreKeysInBothForms) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> keys;
    };
    const Case cases[] = {
        {"a press", "\x1b[<0;12;7M", {"click 12,7"}},
        {"its release is none", "\x1b[<0;12;7M\x1b[<0;12;7m", {"click 12,7"}},
        {"a press with Shift", "\x1b[<4;3;9M", {"click 3,9"}},
        {"the wheel", "\x1b[<64;5;6M\x1b[<65;5;6M", {"wheel-up 5,6", "wheel-down 5,6"}},
        {"two presses on a cell", "\x1b[<0;2;6M\x1b[<0;2;6m\x1b[<0;2;6M", {"click 2,6", "double 2,6"}},
        {"a third press is a click again", "\x1b[<0;2;6M\x1b[<0;2;6M\x1b[<0;2;6M",
         {"click 2,6", "double 2,6", "click 2,6"}},
        {"presses on two cells", "\x1b[<0;2;6M\x1b[<0;2;7M", {"click 2,6", "click 2,7"}},
        {"other buttons and motion are none", "\x1b[<1;2;6M\x1b[<2;2;6M\x1b[<32;2;6M", {}},
        {"the old form", OldForm(0, 12, 7) + OldForm(3, 12, 7) + OldForm(64, 1, 1) + OldForm(65, 1, 1),
         {"click 12,7", "wheel-up 1,1", "wheel-down 1,1"}},
        {"keys around a report", "a\x1b[<0;1;1Mb", {"key 97/30", "click 1,1", "key 98/48"}},
        {"a broken report is no key", "\x1b[<0;1M\x1b[<;;M", {}},
    };
    for (const Case& c : cases) {
        SetMouseReporting(true);  // no press before each case's own
        EXPECT_EQ(Decoded(c.bytes), c.keys) << c.name;
    }
}

// Where the terminal does not report the mouse (headless runs too), a report's bytes decode
// as they always have: a control sequence of no key.
TEST_F(MouseDecodeTest, WithoutReportsTheBytesAreNoMouseKeys) {
    SetMouseReporting(false);
    EXPECT_EQ(Decoded("\x1b[<0;12;7M\x1b[<64;5;6M"), std::vector<std::string>{});
    EXPECT_EQ(Decoded("x"), std::vector<std::string>{"key 120/45"});
}

}  // namespace
