// The fault switch of the file gate, through a probe program over the file services: inert
// unless set, only the N-th call of the op fails, each DOS error as the services report it,
// the disk-full write and the failing close as the host has them, the kill, the counts, and
// a switch that cannot be read.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/program_run.h"

namespace {

class FileGateTest : public ::testing::Test {
protected:
    TempDir dir;

    RunResult Probe(const std::vector<std::string>& args, const std::string& fault = "",
                    const std::string& count_path = "") {
        ProgramRun run;
        run.args = args;
        run.cwd = dir.path;
        if (!fault.empty()) run.env.push_back({"QUILO_FAULT", fault});
        if (!count_path.empty()) run.env.push_back({"QUILO_FAULT_COUNT", count_path});
        run.timeout_seconds = 30;
        return RunProgram(FAULT_PROBE, run);
    }
    std::string Bytes(const std::string& name) const { return ReadFileBytes(dir / name); }
};

TEST_F(FileGateTest, InertUnlessSet) {
    RunResult result = Probe({"create", "a", "hello", "read", "a", "rename", "a", "b", "erase", "b"});
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.out, "create=0 write=0 close=0\nopen=0 read=0 close=0 data=hello\nrename=0\nerase=0\n");
    EXPECT_EQ(result.err, "");
}

TEST_F(FileGateTest, OnlyTheNthCallOfTheOpFails) {
    RunResult result = Probe({"create", "a", "1", "create", "b", "2", "create", "c", "3", "read", "a"},
                             "create:2:5");
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.out,
              "create=0 write=0 close=0\ncreate=5 write=-1 close=-1\ncreate=0 write=0 close=0\n"
              "open=0 read=0 close=0 data=1\n");
    EXPECT_FALSE(PathExists(dir / "b"));
    EXPECT_EQ(Bytes("c"), "3");
}

TEST_F(FileGateTest, SeveralFaultsInOneRun) {
    RunResult result = Probe({"create", "a", "1", "read", "a", "read", "a", "erase", "a"},
                             "read:3:100,erase:1:5");
    // DosRead reads until the end: the first read call gets the data, the second the end.
    EXPECT_EQ(result.out, "create=0 write=0 close=0\nopen=0 read=0 close=0 data=1\n"
                          "open=0 read=100 close=0 data=\nerase=5\n");
    EXPECT_EQ(Bytes("a"), "1");
}

// Every error comes out of the file services as the DOS number that was asked for, and the
// call that failed did nothing (the disk-full write and the close aside, below).
TEST_F(FileGateTest, EachErrorAsTheServicesReportIt) {
    struct Case {
        std::string fault;
        std::vector<std::string> args;
        std::string out;
    };
    const std::vector<Case> cases = {
        {"open:1:2", {"read", "x"}, "open=2 read=-1 close=-1 data=\n"},
        {"open:1:3", {"read", "x"}, "open=3 read=-1 close=-1 data=\n"},
        {"open:1:4", {"read", "x"}, "open=4 read=-1 close=-1 data=\n"},
        {"open:1:5", {"read", "x"}, "open=5 read=-1 close=-1 data=\n"},
        {"create:1:3", {"create", "n", "z"}, "create=3 write=-1 close=-1\n"},
        {"create:1:4", {"create", "n", "z"}, "create=4 write=-1 close=-1\n"},
        {"create:1:5", {"create", "n", "z"}, "create=5 write=-1 close=-1\n"},
        {"create:1:101", {"create", "n", "z"}, "create=101 write=-1 close=-1\n"},
        {"read:1:100", {"read", "x"}, "open=0 read=100 close=0 data=\n"},
        {"read:1:101", {"read", "x"}, "open=0 read=101 close=0 data=\n"},
        {"rename:1:5", {"rename", "x", "y"}, "rename=5\n"},
        {"rename:1:17", {"rename", "x", "y"}, "rename=17\n"},
        {"rename:1:2", {"rename", "x", "y"}, "rename=2\n"},
        {"rename:1:5", {"replace", "x", "y"}, "replace=5\n"},
        {"rename:1:17", {"replace", "x", "y"}, "replace=17\n"},
        {"link:1:5", {"backup", "x", "y"}, "backup=5\n"},
        {"erase:1:5", {"erase", "x"}, "erase=5\n"},
        {"sync:1:101", {"sync", "x"}, "sync=101\n"},
        {"sync:1:101", {"syncdir", "x"}, "syncdir=101\n"},
        {"reserve:1:101", {"reserve", "x", "65536"}, "reserve=101\n"},
    };
    for (const Case& c : cases) {
        WriteFileBytes(dir / "x", "data");
        std::remove((dir / "y").c_str());
        std::remove((dir / "n").c_str());
        RunResult result = Probe(c.args, c.fault);
        EXPECT_EQ(result.exit_code, 0) << c.fault;
        EXPECT_EQ(result.out, c.out) << c.fault;
        EXPECT_EQ(Bytes("x"), "data") << c.fault;
        EXPECT_FALSE(PathExists(dir / "y")) << c.fault;
        EXPECT_FALSE(PathExists(dir / "n")) << c.fault;
    }
}

// A durable replacement puts the new file's bytes on the disk before the new file takes the
// old one's place: when that fails, or the run ends right before it, the old file stays.
TEST_F(FileGateTest, ADurableReplacementSyncsTheNewFileBeforeItTakesTheOldOnesPlace) {
    struct Case {
        std::string fault;
        int exit_code;
        std::string out;
        std::string target;
    };
    const std::vector<Case> cases = {
        {"", 0, "durable=0\n", "new"},
        {"sync:1:101", 0, "durable=101\n", "old"},
        {"sync:1:kill", 128 + 9, "", "old"},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(dir.path);
        std::filesystem::create_directory(dir.path);
        WriteFileBytes(dir / "TARGET.TAG", "old");
        RunResult result = Probe({"durable", "TARGET.TAG", "new"}, c.fault);
        EXPECT_EQ(result.exit_code, c.exit_code) << c.fault;
        EXPECT_EQ(result.out, c.out) << c.fault;
        EXPECT_EQ(Bytes("TARGET.TAG"), c.target) << c.fault;
        // Only a killed run leaves its file beside, for the next run to sweep away.
        long files = std::distance(std::filesystem::directory_iterator(dir.path), {});
        EXPECT_EQ(files, c.exit_code == 0 ? 1 : 2) << c.fault;
    }
}

// Where the file system has no links (a link across file systems fails the same way), the
// backup is a copy of the whole file, one of many reads as well as one of none.
TEST_F(FileGateTest, WithoutLinksTheBackupIsACopyOfTheWholeFile) {
    std::string large;
    for (int line = 0; line < 20000; ++line) large += "line " + std::to_string(line) + "\r\n";
    for (const std::string& bytes : {std::string("data"), large, std::string()}) {
        WriteFileBytes(dir / "x", bytes);
        std::remove((dir / "y").c_str());
        RunResult result = Probe({"backup", "x", "y"}, "link:1:17");
        EXPECT_EQ(result.exit_code, 0) << bytes.size();
        EXPECT_EQ(result.out, "backup=0\n") << bytes.size();
        EXPECT_EQ(Bytes("y"), bytes) << bytes.size();
        EXPECT_EQ(Bytes("x"), bytes) << bytes.size();
    }
}

TEST_F(FileGateTest, AFullDiskTakesHalfTheWriteAndAFailedCloseKeepsTheData) {
    RunResult result = Probe({"create", "a", "0123456789"}, "write:1:101");
    EXPECT_EQ(result.out, "create=0 write=101 close=0\n");
    EXPECT_EQ(Bytes("a"), "01234");
    // The text layer writes at its close: the line is half there, and the close reports it.
    result = Probe({"text", "t", "abcdefgh"}, "write:1:101");
    EXPECT_EQ(result.out, "text=0 line=0 close=101\n");
    EXPECT_EQ(Bytes("t"), "abcde");
    // A close that fails has written and released all the same.
    result = Probe({"create", "b", "whole", "create", "c", "next"}, "close:1:101");
    EXPECT_EQ(result.out, "create=0 write=0 close=101\ncreate=0 write=0 close=0\n");
    EXPECT_EQ(Bytes("b"), "whole");
    EXPECT_EQ(Bytes("c"), "next");
}

// A write at a position fails as the sequential one does: a full disk takes the first half
// in its place, any other host error (reported as a failed write all the same) writes nothing.
TEST_F(FileGateTest, AWriteAtAPositionFailsAsTheSequentialOneDoes) {
    struct Case {
        std::string fault;
        std::string out;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {"", "at=0\n", "ab0123456789mnop"},
        {"write:1:101", "at=101\n", "ab01234hijklmnop"},
        {"write:1:100", "at=101\n", "abcdefghijklmnop"},
        {"write:1:5", "at=101\n", "abcdefghijklmnop"},
    };
    for (const Case& c : cases) {
        WriteFileBytes(dir / "p", "abcdefghijklmnop");
        RunResult result = Probe({"at", "p", "2", "0123456789"}, c.fault);
        EXPECT_EQ(result.exit_code, 0) << c.fault;
        EXPECT_EQ(result.out, c.out) << c.fault;
        EXPECT_EQ(Bytes("p"), c.bytes) << c.fault;
    }
}

TEST_F(FileGateTest, KillEndsTheProgramRightBeforeTheCall) {
    RunResult result = Probe({"create", "a", "1", "create", "b", "2", "rename", "a", "c"}, "write:2:kill");
    EXPECT_EQ(result.exit_code, 128 + 9);
    EXPECT_EQ(Bytes("a"), "1");
    // b was created, then the write was never made; nothing after it ran.
    EXPECT_TRUE(PathExists(dir / "b"));
    EXPECT_EQ(Bytes("b"), "");
    EXPECT_FALSE(PathExists(dir / "c"));
}

TEST_F(FileGateTest, CountsEveryCallOfEveryOpAtTheEnd) {
    const std::string counts = dir / "counts";
    RunResult result = Probe({"create", "a", "1", "read", "a", "backup", "a", "b", "replace", "a", "c",
                              "rename", "c", "d", "sync", "d", "syncdir", "d", "erase", "d", "erase", "b"},
                             "", counts);
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(ReadFileBytes(counts),
              "open 2\ncreate 1\nread 2\nwrite 1\nclose 3\nrename 2\nerase 2\nlink 1\nsync 2\nown 0\nreserve 0\n");
    // A fault counts as a call; a killed run writes no counts.
    result = Probe({"read", "x", "read", "x"}, "open:1:2", counts);
    EXPECT_EQ(ReadFileBytes(counts),
              "open 2\ncreate 0\nread 0\nwrite 0\nclose 0\nrename 0\nerase 0\nlink 0\nsync 0\nown 0\nreserve 0\n");
    std::remove(counts.c_str());
    result = Probe({"create", "a", "1"}, "close:1:kill", counts);
    EXPECT_EQ(result.exit_code, 128 + 9);
    EXPECT_FALSE(PathExists(counts));
}

TEST_F(FileGateTest, TheProgramsStartedRunWithoutTheSwitch) {
    RunResult result = Probe({"env"}, "open:9:2", dir / "counts");
    EXPECT_EQ(result.out, "fault=[] count=[]\n");
}

TEST_F(FileGateTest, ASwitchThatCannotBeReadStopsAtOnce) {
    for (const std::string fault : {"open", "open:1", "open:0:2", "open:1:42", "opne:1:2", "open:x:2",
                                    "open:1:", "open:1:2,", "open:-1:2", "open:1:kil"}) {
        RunResult result = Probe({"create", "a", "1"}, fault);
        EXPECT_EQ(result.exit_code, 125) << fault;
        EXPECT_EQ(result.out, "") << fault;
        EXPECT_EQ(result.err, "QUILO_FAULT: cannot read \"" + fault + "\"\n") << fault;
        EXPECT_FALSE(PathExists(dir / "a")) << fault;
    }
}

}  // namespace
