// Child programs: their exit status as DOS reports it, and the DOS error of a start that fails.
#include "platform/process/process.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <vector>

#include "platform/files/files.h"
#include "tests/platform/platform_fixture.h"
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

// A start for which the system has no process left fails with a DOS error, gives no status
// and leaves no descriptor of its own open.
TEST(ChildProgramTest, AStartWithoutAProcessLeftFailsAndLeavesNoDescriptorOpen) {
    enum Outcome { kPassed, kNoLimit, kStarted, kStatusSet, kDescriptorLeft };
    // The process limit is set in a child of the test, so that it reaches no other test.
    const pid_t tester = fork();
    ASSERT_GE(tester, 0);
    if (tester == 0) {
        // The superuser is never held to the limit: the child becomes nobody first.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(kNoLimit);
        const rlimit none{0, 0};
        if (setrlimit(RLIMIT_NPROC, &none) != 0) _exit(kNoLimit);
        const int before = OpenDescriptors();
        std::uint16_t status = 0xFFFF;
        if (ExecChild("/bin/true", {}, status) == kDosOk) _exit(kStarted);
        if (status != 0) _exit(kStatusSet);
        _exit(OpenDescriptors() == before ? kPassed : kDescriptorLeft);
    }
    int wait_status = 0;
    ASSERT_EQ(waitpid(tester, &wait_status, 0), tester);
    ASSERT_TRUE(WIFEXITED(wait_status)) << wait_status;
    const int outcome = WEXITSTATUS(wait_status);
    if (outcome == kNoLimit) GTEST_SKIP() << "no process limit can be set here";
    EXPECT_NE(outcome, kStarted) << "the program started in spite of the limit";
    EXPECT_NE(outcome, kStatusSet) << "a start that failed gave a status";
    EXPECT_NE(outcome, kDescriptorLeft) << "a descriptor stayed open";
    EXPECT_EQ(outcome, kPassed);
}

}  // namespace
