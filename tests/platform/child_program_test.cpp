// Child programs: their exit status as DOS reports it, and the DOS error of a start that fails.
#include "platform/process.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "platform/files.h"
#include "tests/support/program_run.h"

namespace {

TEST(ChildProgramTest, AStartThatFailsGivesTheDosErrorAndNoStatus) {
    TempDir dir;
    WriteFileBytes(dir / "PLAIN.TXT", "not a program\n");
    MakeDirectory(dir / "WORK");
    struct Case {
        std::string program;
        int error;
    };
    const Case cases[] = {
        {dir / "MISSING", kDosFileNotFound},
        {dir / "NODIR/MISSING", kDosPathNotFound},
        {dir / "PLAIN.TXT/MISSING", kDosPathNotFound},
        {dir / "PLAIN.TXT", kDosAccessDenied},
        {dir / "WORK", kDosAccessDenied},
    };
    for (const Case& c : cases) {
        std::uint16_t status = 0xFFFF;
        EXPECT_EQ(ExecChild(c.program, {}, status), c.error) << c.program;
        EXPECT_EQ(status, 0) << c.program;
    }
}

TEST(ChildProgramTest, TheStatusHoldsHowTheProgramEndedAndItsExitCode) {
    struct Case {
        std::string script;
        std::uint16_t status;
    };
    const Case cases[] = {
        {"exit 0", 0x0000},
        {"exit 3", 0x0003},
        {"kill -INT $$", 0x0100},
        {"kill -TERM $$", 0x0200},
    };
    // A child inherits an ignored Ctrl-C, as a test run in the background has one.
    auto interrupt = std::signal(SIGINT, SIG_DFL);
    for (const Case& c : cases) {
        std::uint16_t status = 0xFFFF;
        EXPECT_EQ(ExecChild("/bin/sh", {"-c", Text(c.script)}, status), 0) << c.script;
        EXPECT_EQ(status, c.status) << c.script;
    }
    std::signal(SIGINT, interrupt);
}

}  // namespace
