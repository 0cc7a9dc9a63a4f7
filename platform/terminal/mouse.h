// The mouse of a terminal that reports it, as the keyboard hands it over: a window that wants
// the mouse turns its reports on, and each report it cares for comes as one key with the scan
// code kMouseScan; MouseReportOfKey then says what the mouse did and where. Reports come only
// from a terminal whose description has a mouse (ncurses turns them on), and only while they
// are on: headless runs, and terminals without a mouse, have no mouse keys at all.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/terminal/key_press.h"

// No BIOS key has this scan code.
constexpr std::uint8_t kMouseScan = 0xFF;

enum class MouseAction : std::uint8_t { kNone, kClick, kDoubleClick, kWheelUp, kWheelDown };

struct MouseReport {
    MouseAction action = MouseAction::kNone;
    int column = 0;  // the screen cell, 1-based
    int row = 0;
};

// Asks the terminal for mouse reports from now on, or for none; the terminal takes the wish
// whenever it shows the screen (again).
void WantMouseReports(bool wanted);
bool MouseReportsWanted();
// Set by the terminal: whether it reports the mouse now. Only then are reports decoded.
void SetMouseReporting(bool on);

bool IsMouseKey(const KeyPress& key);
// What the last mouse key stands for.
MouseReport MouseReportOfKey(const KeyPress& key);

// The decoding of one report, after ESC: sequence is the control sequence up to its final
// byte ("[<0;12;7M" in the SGR form, "[M" in the old form, whose three bytes follow in
// next). True when it was a mouse report (taken, a key or none); key is then the mouse key
// and has_key true for a report the windows act on: a press of the first button (a second
// one soon on the same cell is a double click) and the wheel.
bool DecodeMouseReport(std::string_view sequence, int (*next)(void*), void* context,
                       KeyPress& key, bool& has_key);
