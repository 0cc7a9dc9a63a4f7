#include "platform/terminal/mouse.h"

#include <chrono>
#include <string>

namespace {

// Two presses this close on one cell are a double click, as in most terminals' programs.
constexpr std::chrono::milliseconds kDoubleClickTime{400};

// The host's mouse driver: whether reports are wanted, the last report and the last press.
struct MouseState {
    bool wanted = false;
    bool reporting = false;
    MouseReport last{};
    bool pressed_before = false;
    int pressed_column = 0, pressed_row = 0;
    std::chrono::steady_clock::time_point pressed_at{};
};
MouseState mouse;

// The button bits of a report: 0..2 the buttons, 64 and 65 the wheel; 32 motion, with the
// modifiers Shift 4, Alt 8 and Ctrl 16.
constexpr int kMotionBit = 32;
constexpr int kModifierBits = 4 | 8 | 16;
constexpr int kWheelBit = 64;

bool ParseNumber(std::string_view text, std::size_t& at, int& number) {
    std::size_t start = at;
    number = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9' && at - start < 6) {
        number = number * 10 + (text[at] - '0');
        ++at;
    }
    return at > start;
}

// "[<b;x;yM" (press) or "...m" (release).
bool ParseSgrReport(std::string_view sequence, int& buttons, int& column, int& row, bool& press) {
    if (sequence.size() < 4 || sequence.substr(0, 2) != "[<") return false;
    const char last = sequence.back();
    if (last != 'M' && last != 'm') return false;
    std::size_t at = 2;
    if (!ParseNumber(sequence, at, buttons) || at >= sequence.size() || sequence[at++] != ';')
        return false;
    if (!ParseNumber(sequence, at, column) || at >= sequence.size() || sequence[at++] != ';')
        return false;
    if (!ParseNumber(sequence, at, row) || at != sequence.size() - 1) return false;
    press = last == 'M';
    return true;
}

MouseAction ActionOf(int buttons, bool press, int column, int row) {
    if (!press || (buttons & kMotionBit) != 0) return MouseAction::kNone;
    buttons &= ~kModifierBits;
    if (buttons == kWheelBit) return MouseAction::kWheelUp;
    if (buttons == kWheelBit + 1) return MouseAction::kWheelDown;
    if (buttons != 0) return MouseAction::kNone;
    const auto now = std::chrono::steady_clock::now();
    const bool twice = mouse.pressed_before && mouse.pressed_column == column &&
                       mouse.pressed_row == row && now - mouse.pressed_at <= kDoubleClickTime;
    // A third press starts again: it is a click of its own.
    mouse.pressed_before = !twice;
    mouse.pressed_column = column;
    mouse.pressed_row = row;
    mouse.pressed_at = now;
    return twice ? MouseAction::kDoubleClick : MouseAction::kClick;
}

}  // namespace

void WantMouseReports(bool wanted) {
    mouse.wanted = wanted;
    mouse.pressed_before = false;
}

bool MouseReportsWanted() { return mouse.wanted; }

void SetMouseReporting(bool on) {
    mouse.reporting = on;
    mouse.pressed_before = false;
}

bool IsMouseKey(const KeyPress& key) { return key.ascii == 0 && key.scan == kMouseScan; }

MouseReport MouseReportOfKey(const KeyPress& key) {
    return IsMouseKey(key) ? mouse.last : MouseReport{};
}

bool DecodeMouseReport(std::string_view sequence, int (*next)(void*), void* context,
                       KeyPress& key, bool& has_key) {
    if (!mouse.reporting) return false;
    int buttons = 0, column = 0, row = 0;
    bool press = true;
    if (sequence == "[M") {
        // The old form: button, column and row as bytes, each 32 above its value.
        int bytes[3];
        for (int& byte : bytes) {
            byte = next(context);
            if (byte < 32) {
                has_key = false;
                return true;
            }
        }
        buttons = bytes[0] - 32;
        column = bytes[1] - 32;
        row = bytes[2] - 32;
        // A release has no button of its own: 3.
        press = (buttons & 3) != 3 || (buttons & kWheelBit) != 0;
    } else if (!ParseSgrReport(sequence, buttons, column, row, press)) {
        return false;
    }
    const MouseAction action = ActionOf(buttons, press, column, row);
    has_key = action != MouseAction::kNone;
    if (has_key) {
        mouse.last = MouseReport{action, column, row};
        key = KeyPress{0, kMouseScan};
    }
    return true;
}
