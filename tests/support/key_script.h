// Key scripts: the xterm sequences that the headless keyboard reads as keys, and the line with
// which a program ends when its keys run out.
#pragma once

#include <string>

namespace Key {
inline const std::string kUp = "\x1b[A", kDown = "\x1b[B", kRight = "\x1b[C", kLeft = "\x1b[D";
inline const std::string kHome = "\x1b[H", kEnd = "\x1b[F", kPgUp = "\x1b[5~", kPgDn = "\x1b[6~";
inline const std::string kIns = "\x1b[2~", kDel = "\x1b[3~", kF1 = "\x1bOP";
inline const std::string kCtrlHome = "\x1b[1;5H", kCtrlEnd = "\x1b[1;5F";
inline const std::string kCtrlLeft = "\x1b[1;5D", kCtrlRight = "\x1b[1;5C";
inline const std::string kEsc = "\x1b", kEnter = "\r", kTab = "\t", kBackspace = "\x7f";
}  // namespace Key

inline const std::string kEndOfKeys = "\xE2\x96\xA0 Error: end of key input\n";
