// A commit over a settings file that another run committed since this run read it: this
// run's own writes are carried over to the file as it stands, and the other run keeps its.
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/settings/ini_fixture.h"

namespace {

using IniMergeTest = IniFileTest;

struct Write3 {
    const char* section;
    const char* key;
    const char* value;
};

TEST_F(IniMergeTest, ThisRunsWritesGoOverWhatAnotherRunCommitted) {
    struct Case {
        const char* name;
        std::string before;           // the file as this run reads it
        std::vector<Write3> writes;   // this run's writes
        std::string meanwhile;        // what another run commits before this run does
        std::string after;
    };
    const Case cases[] = {
        {"other keys of one section", "[S]\r\nA=0\r\nB=0\r\n", {{"S", "A", "1"}},
         "[S]\r\nA=0\r\nB=2\r\n", "[S]\r\nA=1\r\nB=2\r\n"},
        {"an entry of another section", "[S]\r\nA=0\r\n", {{"Echo", "NET", "MINE.TAG"}},
         "[S]\r\nA=0\r\n\r\n[Echo]\r\nDEV=THEIRS.TAG\r\n",
         "[S]\r\nA=0\r\n\r\n[Echo]\r\nDEV=THEIRS.TAG\r\nNET=MINE.TAG\r\n"},
        {"one key set by both: this later commit stands", "[S]\r\nA=0\r\n", {{"S", "A", "1"}},
         "[S]\r\nA=2\r\n", "[S]\r\nA=1\r\n"},
        {"a write of the value read changes nothing", "[S]\r\nA=0\r\nB=0\r\n",
         {{"S", "A", "0"}, {"S", "B", "1"}}, "[S]\r\nA=5\r\nB=0\r\n", "[S]\r\nA=5\r\nB=1\r\n"},
        {"a key the other run removed is set again", "[S]\r\nA=0\r\nB=0\r\n", {{"S", "B", "1"}},
         "[S]\r\nA=0\r\n", "[S]\r\nA=0\r\nB=1\r\n"},
        {"a delete of a key the other run changed", "[S]\r\nA=0\r\nB=0\r\n", {{"S", "A", "NILL"}},
         "[S]\r\nA=7\r\nB=0\r\n", "[S]\r\nB=0\r\n"},
        {"a section the other run removed comes back with this run's key",
         "[S]\r\nA=0\r\n\r\n[T]\r\nC=0\r\n", {{"T", "D", "1"}}, "[S]\r\nA=0\r\n",
         "[S]\r\nA=0\r\n\r\n[T]\r\nD=1\r\n"},
        {"a section deleted by this run goes with the other run's keys",
         "[S]\r\nA=0\r\n\r\n[T]\r\nC=0\r\n", {{"T", "NILL", "NILL"}},
         "[S]\r\nA=0\r\n\r\n[T]\r\nC=0\r\nE=1\r\n", "[S]\r\nA=0\r\n"},
        {"the other run's line ends stay", "[S]\r\nA=0\r\n", {{"S", "B", "1"}}, "[S]\nA=0\nC=3\n",
         "[S]\nA=0\nC=3\nB=1\n"},
        {"a file of no lines that the other run wrote in other line ends takes those",
         "\n", {{"S", "A", "1"}}, "\r\n", "[S]\r\nA=1\r\n"},
        {"a file without a line end keeps the form known before", "[S]\nA=0\n", {{"S", "B", "1"}},
         "[S]", "[S]\nB=1\n"},
        {"the other run made the file anew", "[S]\r\nA=0\r\n", {{"S", "A", "1"}}, "", "[S]\r\nA=1\r\n"},
    };
    for (const Case& c : cases) {
        ReleaseIniCache(store);
        WriteIni(c.before);
        for (const Write3& write : c.writes) Write(write.section, write.key, write.value);
        WriteIni(c.meanwhile);
        ASSERT_EQ(Commit(), 0) << c.name;
        EXPECT_EQ(ReadIni(), c.after) << c.name;
        EXPECT_EQ(ReadFileBytes(Bak()), c.meanwhile) << c.name;
    }
}

// What a commit carried over is done with: another run's later change of the same key stands
// at this run's next commit, which carries over only what was written after the first.
TEST_F(IniMergeTest, ACommitCarriesOverOnlyTheWritesSinceTheLastOne) {
    WriteIni("[S]\r\nA=0\r\nB=0\r\n");
    Write("S", "A", "1");
    ASSERT_EQ(Commit(), 0);
    WriteIni("[S]\r\nA=9\r\nB=0\r\n");
    Write("S", "B", "1");
    ASSERT_EQ(Commit(), 0);
    EXPECT_EQ(ReadIni(), "[S]\r\nA=9\r\nB=1\r\n");
    EXPECT_EQ(Read("S", "A").Str(), "9");
}

// The same holds for a commit that found its writes already in the file and so wrote nothing:
// another run's later change of that key stands at the next commit.
TEST_F(IniMergeTest, ACommitThatFoundItsWritesInTheFileIsDoneWithThem) {
    WriteIni("[S]\r\nA=0\r\nB=0\r\n");
    Write("S", "A", "1");
    WriteIni("[S]\r\nA=1\r\nB=0\r\n");
    ASSERT_EQ(Commit(), 0);
    WriteIni("[S]\r\nA=9\r\nB=0\r\n");
    Write("S", "B", "1");
    ASSERT_EQ(Commit(), 0);
    EXPECT_EQ(ReadIni(), "[S]\r\nA=9\r\nB=1\r\n");
}

// A commit that left a file of no lines, and so without a line end, keeps the form the file
// had for the lines of the next commit.
TEST_F(IniMergeTest, AFileOfNoLinesThisRunCommittedKeepsItsLineEnds) {
    WriteIni("\r\x1a\xf7");
    ASSERT_EQ(Commit(), 0);
    ASSERT_EQ(ReadIni(), "\x1a\xf7");
    Write("S", "A", "1");
    ASSERT_EQ(Commit(), 0);
    EXPECT_EQ(ReadIni(), "[S]\rA=1\r\x1a\xf7");
}

// Nothing changed and nothing to change: the file is not written at all, so it keeps its
// inode and its backup stays as it was.
TEST_F(IniMergeTest, ACommitThatWouldNotChangeTheBytesWritesNothing) {
    WriteIni("[S]\r\nA=0\r\n");
    WriteFileBytes(Bak(), "older");
    struct stat before {};
    ASSERT_EQ(stat(Ini().c_str(), &before), 0);
    EXPECT_EQ(Write("S", "A", "0"), -1);
    EXPECT_EQ(Commit(), 0);
    struct stat after {};
    ASSERT_EQ(stat(Ini().c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(ReadFileBytes(Bak()), "older");
    // Another run's file that this run's writes leave as it is: not written either.
    Write("S", "A", "1");
    WriteIni("[S]\r\nA=1\r\n");
    ASSERT_EQ(stat(Ini().c_str(), &before), 0);
    EXPECT_EQ(Commit(), 0);
    ASSERT_EQ(stat(Ini().c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(ReadFileBytes(Bak()), "older");
    EXPECT_EQ(TemporaryFiles(), std::vector<std::string>{});
}

// A file that another run left so that it cannot be read whole (a line longer than the store
// holds) is never replaced by this run's cache: the commit fails and names it.
TEST_F(IniMergeTest, AFileThatCannotBeReadAtTheCommitIsKept) {
    WriteIni("[S]\r\nA=0\r\n");
    Write("S", "A", "1");
    const std::string others = "[S]\r\nA=0\r\nLong=" + std::string(70 * 1024, 'x') + "\r\n";
    WriteIni(others);
    EXPECT_EQ(Commit(), -1);
    EXPECT_EQ(ReadIni(), others);
    EXPECT_EQ(store.commit_failure.path.Str(), Ini());
    EXPECT_FALSE(PathExists(Bak()));
    EXPECT_EQ(TemporaryFiles(), std::vector<std::string>{});
}

}  // namespace
