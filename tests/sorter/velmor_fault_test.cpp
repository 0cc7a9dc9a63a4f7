// VELMOR's failures: nothing that was read or moved is lost, and the program says what failed
// and ends with exit code 1; an output file on another file system is merged in, not replaced.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/sorter/velmor_fixture.h"
#include "tests/support/program_run.h"

namespace {

const std::string kWorkDir = "velmor-1";
const std::string kWorkDirShown = "velmor-1";
const std::string kRunsStay = "\u25A0 The runs stay in velmor-1\n";

class VelmorFault : public VelmorDirectoryTest {
protected:
    std::string RunFile(int number) {
        char name[8];
        std::snprintf(name, sizeof(name), "/%03d", number);
        return ReadFileBytes(dir / (kWorkDir + name));
    }
    std::vector<std::string> Runs() { return ListDirectory(dir / kWorkDir); }
};

const std::string kChunkA = "\u25A0 A.TAG       :002      2 lines   Sorting     1     0       2 lines\n";

// The output file cannot be created anew (it is read-only): nothing is merged, the output
// file stays as it was, and every run stays, the former output file among them.
TEST_F(VelmorFault, AnOutputFileThatCannotBeCreatedLeavesEveryRun) {
    Write("OUT.TAG", "former\r\n");
    chmod((dir / "OUT.TAG").c_str(), 0444);
    Write("A.TAG", "b\r\na\r\n");
    RunResult result = Run({"A.TAG", "OUT.TAG"});
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.out, kBanner + "OUT.TAG:001  \n" + kChunkA +
                              "\u25A0 Total: input 2, sorted 2, deleted 0 lines\n" + kRunsStay);
    EXPECT_EQ(result.err, "velmor: cannot create OUT.TAG: access denied\n");
    EXPECT_EQ(Runs(), (std::vector<std::string>{"001", "002"}));
    EXPECT_EQ(RunFile(1), "former\r\n");
    EXPECT_EQ(RunFile(2), "a\r\nb\r\n");
    EXPECT_EQ(Read("OUT.TAG"), "former\r\n");
    EXPECT_EQ(Entries(), (std::vector<std::string>{"A.TAG", "OUT.TAG", kWorkDir}));
}

// Through a link the work directory lies beside the file the link names: the runs that stay
// when that file cannot be made anew are found there, and nothing is left beside the link.
TEST_F(VelmorFault, ThroughALinkTheRunsStayBesideTheFileItNames) {
    MakeDirectory(dir / "real");
    Write("real/OUT.TAG", "former\r\n");
    chmod((dir / "real/OUT.TAG").c_str(), 0444);
    ASSERT_EQ(symlink("real/OUT.TAG", (dir / "LINK.TAG").c_str()), 0);
    Write("A.TAG", "b\r\na\r\n");
    RunResult result = Run({"A.TAG", "LINK.TAG"});
    EXPECT_EQ(result.exit_code, 1) << result.out << result.err;
    EXPECT_EQ(ReadFileBytes(dir / ("real/" + kWorkDir + "/002")), "a\r\nb\r\n") << result.out;
    EXPECT_EQ(Entries(), (std::vector<std::string>{"A.TAG", "LINK.TAG", "real"}));
    EXPECT_EQ(Read("real/OUT.TAG"), "former\r\n");
}

// A read that fails is reported as such; the runs written before stay, and the output file
// is where it was.
TEST_F(VelmorFault, AFailedReadOfAnInputStopsAndKeepsTheRuns) {
    Write("OUT.TAG", "former\r\n");
    Write("A.TAG", "b\r\na\r\n");
    ASSERT_EQ(symlink("/proc/self/mem", (dir / "MEM.TAG").c_str()), 0);
    RunResult result = Run({"A.TAG", "MEM.TAG", "OUT.TAG"});
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.out,
              kBanner + "OUT.TAG:001  \n" + kChunkA + kRunsStay);
    EXPECT_EQ(result.err, "velmor: cannot read MEM.TAG: read fault\n");
    EXPECT_EQ(Runs(), (std::vector<std::string>{"001", "002"}));
    EXPECT_EQ(RunFile(1), "former\r\n");
    EXPECT_EQ(Read("OUT.TAG"), "former\r\n");
}

// An output file that a rename cannot move (another file system) joins as a copy, and the
// merge replaces it with a result that holds its lines.
TEST_F(VelmorFault, AnOutputFileOnAnotherFileSystemIsMergedIn) {
    struct stat here {}, there {};
    if (stat(dir.path.c_str(), &here) != 0 || stat("/dev/shm", &there) != 0 ||
        here.st_dev == there.st_dev) {
        GTEST_SKIP() << "no second file system at /dev/shm";
    }
    char shared[] = "/dev/shm/velmor-XXXXXX";
    ASSERT_NE(mkdtemp(shared), nullptr);
    const std::string output = std::string(shared) + "/OUT.TAG";
    WriteFileBytes(output, "delta\r\nbeta\r\n");
    Write("A.TAG", "b\r\na\r\n");

    RunResult merged = Run({"A.TAG", output});
    // With no new run, the file already is the result and stays as it is.
    RunResult alone = Run({"NONE.TAG", output});
    const std::string result = ReadFileBytes(output);
    unlink(output.c_str());
    rmdir(shared);

    EXPECT_EQ(merged.exit_code, 0);
    EXPECT_EQ(merged.out, kBanner + output + ":001  \n" + kChunkA +
                              "\u25A0 Total: input 2, sorted 2, deleted 0 lines\n"
                              "Merged       4 lines\n");
    EXPECT_EQ(alone.exit_code, 0);
    EXPECT_EQ(alone.out,
              kBanner + output + ":001  \n\u25A0 Total: input 0, sorted 0, deleted 0 lines\n");
    EXPECT_EQ(result, "a\r\nb\r\ndelta\r\nbeta\r\n");
    EXPECT_EQ(ListDirectory(dir.path), std::vector<std::string>{"A.TAG"});
}

// The room of the output that cannot be made at once (a full disk) stops the merge before
// a line of it is written: the output file stays as it was, and every run stays. Lines
// enough for the merge's ranges on four threads, where the room is made.
TEST_F(VelmorFault, AnOutputWhoseRoomCannotBeMadeStopsAndKeepsTheRuns) {
    std::string lines;
    for (int line = 1999; line >= 0; --line) lines += "line " + std::to_string(10000 + line) + "\r\n";
    Write("OUT.TAG", "former\r\n");
    Write("A.TAG", lines);
    ProgramRun run;
    run.cwd = dir.path;
    run.args = {"A.TAG", "OUT.TAG"};
    run.env = {{"QUILO_THREADS", "4"}, {"QUILO_FAULT", "reserve:1:101"}};
    RunResult result = RunProgram(BuiltProgram("velmor"), run);
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.err, "velmor: cannot write OUT.TAG: write fault (disk full?)\n");
    const std::string total = "\u25A0 Total: input 2000, sorted 2000, deleted 0 lines\n";
    ASSERT_GE(result.out.size(), total.size() + kRunsStay.size()) << result.out;
    EXPECT_EQ(result.out.substr(result.out.size() - total.size() - kRunsStay.size()), total + kRunsStay)
        << "a merge of lines began";
    EXPECT_EQ(Read("OUT.TAG"), "former\r\n");
    EXPECT_EQ(Runs(), (std::vector<std::string>{"001", "002"}));
    EXPECT_EQ(RunFile(1), "former\r\n");
    EXPECT_EQ(Entries(), (std::vector<std::string>{"A.TAG", "OUT.TAG", kWorkDir}));
}

}  // namespace
