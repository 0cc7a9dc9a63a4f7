// Key scripts: the xterm sequences that the headless keyboard reads as keys, and the end of a
// program whose keys run out.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "tests/support/program_run.h"

namespace Key {
inline const std::string kUp = "\x1b[A", kDown = "\x1b[B", kRight = "\x1b[C", kLeft = "\x1b[D";
inline const std::string kHome = "\x1b[H", kEnd = "\x1b[F", kPgUp = "\x1b[5~", kPgDn = "\x1b[6~";
inline const std::string kIns = "\x1b[2~", kDel = "\x1b[3~", kF1 = "\x1bOP";
inline const std::string kCtrlHome = "\x1b[1;5H", kCtrlEnd = "\x1b[1;5F";
inline const std::string kCtrlLeft = "\x1b[1;5D", kCtrlRight = "\x1b[1;5C";
inline const std::string kEsc = "\x1b", kEnter = "\r", kTab = "\t", kBackspace = "\x7f";
}  // namespace Key

// The line with which a program ends when its keys run out while it waits for one.
inline const std::string kEndOfKeys = "\xE2\x96\xA0 Error: end of key input\n";

// Whether the run ended as a script does that leaves the program waiting for a key: the keys
// ran out, the program said so on standard error and ended with exit code 255. Other ends
// with code 255 (a set-up error, a terminal refused) do not count.
inline testing::AssertionResult KeysRanOut(const RunResult& result) {
    if (result.exit_code == 255 && result.err.find(kEndOfKeys) != std::string::npos)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "the keys did not run out: exit code " << result.exit_code
                                       << ", standard error [" << result.err << "]";
}
