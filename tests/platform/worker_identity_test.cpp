// The thread count a program may split its work over, and which file a name stands for.
#include <gtest/gtest.h>

#include <sched.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/files/file_identity.h"
#include "platform/process/worker_threads.h"
#include "tests/platform/platform_fixture.h"

namespace {

// Counts the processors in the calling thread's affinity mask, not those of the machine, so the
// expectation also holds when the test is confined to a few of them.
int AllowedProcessors() {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    EXPECT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
    return CPU_COUNT(&allowed);
}

TEST(WorkerThreadsTest, QuiloThreadsSetsTheCountElseEveryProcessor) {
    struct Case {
        const char* setting;  // nullptr: unset
        int expected;         // 0: the processors the test may run on
    };
    // Numbers above 1024 are cut to it. Zero, negatives, a leading blank and trailing letters all
    // count as no setting, so "4x" does not become 4.
    const Case cases[] = {
        {nullptr, 0}, {"", 0},    {"1", 1},  {"3", 3},   {"64", 64},    {"100000", 1024},
        {"0", 0},     {"-2", 0},  {"4x", 0}, {" 4", 0},  {"many", 0},
    };
    for (const Case& c : cases) {
        // Unset and empty are separate cases, and setenv needs a real string, so nullptr goes to
        // unsetenv.
        if (c.setting == nullptr) {
            unsetenv("QUILO_THREADS");
        } else {
            setenv("QUILO_THREADS", c.setting, 1);
        }
        int expected = c.expected == 0 ? AllowedProcessors() : c.expected;
        EXPECT_EQ(WorkerThreadCount(), expected) << (c.setting ? c.setting : "unset");
    }
    // The environment belongs to the whole process; the last setting would otherwise reach later
    // tests.
    unsetenv("QUILO_THREADS");
}

TEST(FileIdentityTest, NamesAndLinksOfOneFileAreOneFile) {
    TempDir dir;
    WriteFileBytes(dir / "ONE.TAG", "one\r\n");
    WriteFileBytes(dir / "TWO.TAG", "one\r\n");  // the same bytes, another file
    ASSERT_EQ(link((dir / "ONE.TAG").c_str(), (dir / "HARD.NEW").c_str()), 0);
    // The link targets are bare names, which resolve from the directory that holds the link.
    ASSERT_EQ(symlink("ONE.TAG", (dir / "SOFT.NEW").c_str()), 0);
    ASSERT_EQ(symlink("SOFT.NEW", (dir / "CHAIN.NEW").c_str()), 0);
    ASSERT_EQ(symlink("GONE.TAG", (dir / "DANGLING.NEW").c_str()), 0);
    ScopedCurrentDirectory here(dir.path);

    FileIdentity one;
    ASSERT_EQ(DosFileIdentity("ONE.TAG", one), 0);
    // "one.tag" and "chain.new" differ in case from the names on disk, so this checks the name
    // lookup as well as the links.
    for (const char* name : {"one.tag", "HARD.NEW", "SOFT.NEW", "chain.new"}) {
        FileIdentity other;
        ASSERT_EQ(DosFileIdentity(name, other), 0) << name;
        EXPECT_TRUE(other == one) << name;
    }
    FileIdentity two;
    ASSERT_EQ(DosFileIdentity("TWO.TAG", two), 0);
    EXPECT_FALSE(two == one);

    FileIdentity none;
    EXPECT_EQ(DosFileIdentity("MISSING.NEW", none), kDosFileNotFound);
    // The link itself exists, but the identity is that of its target, and GONE.TAG was never
    // created.
    EXPECT_EQ(DosFileIdentity("DANGLING.NEW", none), kDosFileNotFound);
    EXPECT_EQ(DosFileIdentity("NODIR/A.NEW", none), kDosPathNotFound);
}

}  // namespace
