// Headless runs: keys from standard input, the end of key input, and the screen log.
#include <gtest/gtest.h>

#include "tests/support/key_script.h"
#include "tests/support/program_run.h"

namespace {


RunResult Probe(const std::string& mode, const std::string& input,
                std::vector<std::pair<std::string, std::string>> env = {}) {
    ProgramRun run;
    run.args = {mode};
    run.input = input;
    run.env = std::move(env);
    run.timeout_seconds = 30;
    return RunProgram(BuiltProgram("screen_probe"), run);
}

TEST(HeadlessTest, WhenTheKeysRunOutTheProgramSaysSoAndEndsWith255AfterItsHooks) {
    struct Case {
        std::string input, keys;
    };
    const Case cases[] = {
        {"", ""},
        {"a\x1b[A\r", "61/1E\n00/48\n0D/1C\n"},
        {"\x1b", "1B/01\n"},  // a lone ESC at the end is Esc
        {"x\x1b[1;5H\x7f", "78/2D\n00/77\n08/0E\n"},
        // ESC and a plain "O" as the last bytes: Esc, then the letter, before the end.
        {"\x1bO", "1B/01\n4F/18\n"},
    };
    for (const Case& c : cases) {
        RunResult result = Probe("keys", c.input);
        EXPECT_FALSE(result.timed_out);
        EXPECT_TRUE(KeysRanOut(result)) << c.keys;
        EXPECT_EQ(result.out, c.keys + "end hook ran\n");
        EXPECT_EQ(result.err, kEndOfKeys);
    }
}

TEST(HeadlessTest, ConsoleKeysGiveZeroAndTheScanCodeForExtendedKeys) {
    RunResult result = Probe("console", "y\x1b[B\xC3\xA9");
    EXPECT_TRUE(KeysRanOut(result));
    EXPECT_EQ(result.out, "79\n00\n50\n82\nend hook ran\n");
    EXPECT_EQ(result.err, kEndOfKeys);
}

TEST(HeadlessTest, TheScreenLogGetsThePictureAtEveryKeyWait) {
    TempDir directory;
    std::string log = directory / "screens.txt";
    WriteFileBytes(log, "earlier run\n");
    RunResult result = Probe("keys", "\xC3\xA9", {{"QUILO_SCREEN_LOG", log}});
    EXPECT_TRUE(KeysRanOut(result));
    std::string empty_rows(23, '\n');
    std::string heading = "Keys \xE2\x95\x91\n";  // code page 437 BAh as UTF-8
    std::string first = "--- screen\n" + heading + empty_rows + "\n";
    std::string second = "--- screen\n" + heading + "82/00\n" + std::string(23, '\n');
    EXPECT_EQ(ReadFileBytes(log), "earlier run\n" + first + second);
}

}  // namespace
