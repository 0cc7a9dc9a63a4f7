// The rest of a key sequence that a pause cut short: which bytes still belong to it.
#include <gtest/gtest.h>

#include <string>

#include "platform/terminal/late_sequence.h"

namespace {

TEST(LateSequenceTest, ACutKeyAwaitsTheRestOfItsSequence) {
    struct Case {
        std::string key_bytes;
        LateRest rest;
    };
    const Case cases[] = {
        {"\x1b", LateRest::kIntroducer},         {"\x1b[", LateRest::kParameters},
        {"\x1b[1;", LateRest::kParameters},      {"\x1b[?25", LateRest::kParameters},
        {"\x1bO", LateRest::kFinal},             {"\x1b[[", LateRest::kFinal},
        // Alt with an arrow: the sequence after the last ESC.
        {"\x1b\x1b[", LateRest::kParameters},
        // No beginning of a sequence: a key of the terminal's own, a letter, a whole CSI.
        {"x", LateRest::kNone},                  {"\x1bx", LateRest::kNone},
        {"\x1b[A", LateRest::kNone},             {"\x1b[1;\r", LateRest::kNone},
        {"", LateRest::kNone},
    };
    for (const Case& c : cases) EXPECT_EQ(RestAfterCut(c.key_bytes), c.rest) << "\"" << c.key_bytes.substr(1) << "\"";
}

// The bytes that arrive late, one after the other: each is taken while it continues the
// sequence, the sequence is whole at its final byte, and the first byte that continues
// nothing is left for the keys.
TEST(LateSequenceTest, TheRestIsTakenUpToItsFinalByteAndNoFurther) {
    struct Case {
        LateRest rest;
        std::string late;
        std::size_t taken;  // bytes of late that belong to the rest
        LateRest left;      // what is still awaited after them
    };
    const Case cases[] = {
        {LateRest::kIntroducer, "[B", 2, LateRest::kNone},
        {LateRest::kIntroducer, "OA", 2, LateRest::kNone},
        {LateRest::kIntroducer, "[1;5Hx", 5, LateRest::kNone},
        {LateRest::kIntroducer, "x", 0, LateRest::kIntroducer},
        {LateRest::kIntroducer, "\r", 0, LateRest::kIntroducer},
        {LateRest::kParameters, "B", 1, LateRest::kNone},
        {LateRest::kParameters, "5;5~a", 4, LateRest::kNone},
        {LateRest::kParameters, "1;", 2, LateRest::kParameters},
        {LateRest::kParameters, "\r", 0, LateRest::kParameters},
        {LateRest::kParameters, "\x1b[B", 0, LateRest::kParameters},
        {LateRest::kFinal, "Ax", 1, LateRest::kNone},
        {LateRest::kFinal, "\x1b", 0, LateRest::kFinal},
        {LateRest::kNone, "[B", 0, LateRest::kNone},
    };
    for (const Case& c : cases) {
        LateRest rest = c.rest;
        std::size_t taken = 0;
        while (taken < c.late.size() && rest != LateRest::kNone &&
               TakesLateByte(rest, static_cast<unsigned char>(c.late[taken])))
            ++taken;
        EXPECT_EQ(taken, c.taken) << "\"" << c.late << "\"";
        EXPECT_EQ(rest, c.left) << "\"" << c.late << "\"";
    }
}

}  // namespace
