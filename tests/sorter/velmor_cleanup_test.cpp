// VELMOR cleans up after itself: a run that SIGINT, SIGTERM, SIGHUP or SIGQUIT ends removes
// its work directory and its lock, whatever it was doing, and leaves its inputs and the
// output file as they were; the next run removes a work directory whose run is gone; the
// work directory lies beside the output, so a one-run output on another file system takes
// its name.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "tests/sorter/velmor_fixture.h"
#include "tests/support/program_run.h"

namespace {

// A velmor run started with QUILO_FAULT set, which can stop itself before a file operation.
// One that a failed check leaves behind is killed.
struct StoppableRun {
    pid_t pid = -1;
    mutable bool ended = false;
    StoppableRun() = default;
    StoppableRun(const StoppableRun&) = delete;
    StoppableRun(StoppableRun&& other) noexcept : pid(other.pid), ended(other.ended) { other.ended = true; }
    ~StoppableRun() {
        if (ended || pid <= 0) return;
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
};

StoppableRun StartVelmor(const std::string& cwd, const std::vector<std::string>& args, const std::string& fault) {
    const std::string program = BuiltProgram("velmor");
    StoppableRun run;
    run.pid = fork();
    if (run.pid == 0) {
        if (chdir(cwd.c_str()) != 0) _exit(126);
        if (!freopen("/dev/null", "w", stdout)) _exit(126);
        // SIGQUIT's core would land beside the files the test looks at.
        const rlimit no_core{0, 0};
        setrlimit(RLIMIT_CORE, &no_core);
        setenv("QUILO_FAULT", fault.c_str(), 1);
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    return run;
}

// Waits until the run has stopped itself; false when it ended first.
bool WaitUntilStopped(const StoppableRun& run) {
    int status = 0;
    return waitpid(run.pid, &status, WUNTRACED) == run.pid && WIFSTOPPED(status);
}

int WaitForEnd(const StoppableRun& run) {
    int status = 0;
    waitpid(run.pid, &status, 0);
    run.ended = true;
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}

// 25000 lines: three chunks, merged with an existing output.
std::string ThreeChunks() {
    std::vector<std::string> lines;
    for (int k = 0; k < 25000; ++k) lines.push_back("Tagline " + std::to_string(k * 7919 % 25013));
    return CrLfLines(lines);
}

const std::string kFormer = CrLfLines({"Alpha", "Kilo", "Lima"});

class VelmorCleanup : public VelmorDirectoryTest {
protected:
    // The names in the directory other than the temporary files of an output that a run did
    // not finish (a part of the file layer of its own).
    std::vector<std::string> EntriesBesideTemporaries() {
        std::vector<std::string> kept;
        for (const std::string& name : Entries())
            if (name.rfind(".quilo-", 0) != 0) kept.push_back(name);
        return kept;
    }
    // The calls of each file operation in a whole run on a copy of the files.
    std::map<std::string, long> CountedOps() {
        ProgramRun run;
        run.args = {"IN.TAG", "OUT.TAG"};
        TempDir copy;
        WriteFileBytes(copy / "IN.TAG", Read("IN.TAG"));
        WriteFileBytes(copy / "OUT.TAG", Read("OUT.TAG"));
        run.cwd = copy.path;
        run.env = {{"QUILO_FAULT_COUNT", copy / "counts"}};
        EXPECT_EQ(RunProgram(BuiltProgram("velmor"), run).exit_code, 0);
        return FaultCounts(copy / "counts");
    }
};

// Each ending signal, at moments from the first run file to the merge's last write and its
// rename: the work directory and the lock are gone, the input and the output as they were.
TEST_F(VelmorCleanup, AnEndingSignalRemovesTheWorkDirectoryAndTheLock) {
    Write("IN.TAG", ThreeChunks());
    Write("OUT.TAG", kFormer);
    const std::map<std::string, long> counts = CountedOps();
    ASSERT_GT(counts.at("create"), 1);
    ASSERT_GT(counts.at("write"), 1);
    const std::vector<std::string> moments = {
        "create:1:stop",                                            // the lock
        "create:2:stop",                                            // the first run file
        "create:" + std::to_string(counts.at("create")) + ":stop",  // the merge's output
        "write:" + std::to_string(counts.at("write")) + ":stop",    // the merge's last write
        "rename:" + std::to_string(counts.at("rename")) + ":stop",  // its rename
    };
    for (int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        for (const std::string& moment : moments) {
            Write("OUT.TAG", kFormer);
            const StoppableRun run = StartVelmor(dir.path, {"IN.TAG", "OUT.TAG"}, moment);
            ASSERT_TRUE(WaitUntilStopped(run)) << moment;
            kill(run.pid, signal_number);
            kill(run.pid, SIGCONT);
            EXPECT_EQ(WaitForEnd(run), 128 + signal_number) << moment;
            EXPECT_EQ(EntriesBesideTemporaries(), (std::vector<std::string>{"IN.TAG", "OUT.TAG"}))
                << "signal " << signal_number << " at " << moment;
            EXPECT_EQ(Read("OUT.TAG"), kFormer) << "signal " << signal_number << " at " << moment;
            EXPECT_EQ(Read("IN.TAG"), ThreeChunks());
        }
    }
}

// A run killed outright leaves its work directory; the next run that makes one there removes
// it. Work directories of live runs, of other users, and entries that only look alike stay.
TEST_F(VelmorCleanup, TheWorkDirectoryOfAGoneRunIsRemovedByTheNextRun) {
    Write("IN.TAG", ThreeChunks());
    const StoppableRun killed = StartVelmor(dir.path, {"IN.TAG", "OUT.TAG"}, "write:2:kill");
    EXPECT_EQ(WaitForEnd(killed), 128 + SIGKILL);
    ASSERT_FALSE(ListDirectory(dir / "velmor-1").empty());

    // A live run on another output, stopped at its first run file.
    Write("B.TAG", "bravo\r\nalpha\r\n");
    const StoppableRun live = StartVelmor(dir.path, {"B.TAG", "B.OUT"}, "create:1:stop");
    ASSERT_TRUE(WaitUntilStopped(live));
    // What another user left, and names that are not work directories.
    MakeDirectory(dir / "velmor-7");
    ASSERT_EQ(chown((dir / "velmor-7").c_str(), 65534, 65534), 0);
    MakeDirectory(dir / "velmor-x");
    Write("velmor-9", "a file of that name\r\n");

    RunResult result = Run({"IN.TAG", "OUT.TAG"});
    EXPECT_EQ(result.exit_code, 0);
    kill(live.pid, SIGCONT);
    EXPECT_EQ(WaitForEnd(live), 0);
    EXPECT_EQ(Read("B.OUT"), "alpha\r\nbravo\r\n");
    EXPECT_EQ(Entries(), (std::vector<std::string>{"B.OUT", "B.TAG", "IN.TAG", "OUT.TAG", "velmor-7", "velmor-9",
                                                   "velmor-x"}));
}

// The work directory is velmor-1 where that name is free, made for its owner alone; a name
// that anything else holds is passed over, up to the first free one.
TEST_F(VelmorCleanup, TheWorkDirectoryHasATypableNameAndItsOwnerAlone) {
    Write("IN.TAG", ThreeChunks());
    for (int taken = 1; taken <= 40; ++taken) Write("velmor-" + std::to_string(taken), "taken\r\n");
    // The second create after the lock's: the run files made at once by other threads may be
    // there as well.
    const StoppableRun run = StartVelmor(dir.path, {"IN.TAG", "OUT.TAG"}, "create:3:stop");
    ASSERT_TRUE(WaitUntilStopped(run));
    struct stat status {};
    ASSERT_EQ(stat((dir / "velmor-41").c_str(), &status), 0);
    EXPECT_TRUE(S_ISDIR(status.st_mode));
    EXPECT_EQ(status.st_mode & 07777, 0700u);
    const std::vector<std::string> runs = ListDirectory(dir / "velmor-41");
    ASSERT_FALSE(runs.empty());
    for (const std::string& name : runs) EXPECT_TRUE(name == "001" || name == "002" || name == "003") << name;
    kill(run.pid, SIGCONT);
    EXPECT_EQ(WaitForEnd(run), 0);
    EXPECT_FALSE(PathExists(dir / "velmor-41"));
    EXPECT_EQ(Read("velmor-40"), "taken\r\n");
}

// An output on another file system than the current directory (a tmpfs here): a single run
// takes its name in one rename, and more runs are merged into it; nothing stays behind.
TEST_F(VelmorCleanup, AnOutputOnAnotherFileSystemIsMade) {
    struct stat here {}, there {};
    ASSERT_EQ(stat(dir.path.c_str(), &here), 0);
    if (stat("/dev/shm", &there) != 0 || here.st_dev == there.st_dev) {
        GTEST_SKIP() << "no second file system at /dev/shm beside " << dir.path;
    }
    char pattern[] = "/dev/shm/velmor-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string other = pattern;
    Write("A.TAG", "bravo\r\nalpha\r\n");
    Write("B.TAG", "charlie\r\nALPHA\r\n");
    struct Case {
        std::vector<std::string> inputs;
        std::string output;
    };
    for (const Case& c : {Case{{"A.TAG"}, "alpha\r\nbravo\r\n"}, Case{{"A.TAG", "B.TAG"}, "alpha\r\nbravo\r\ncharlie\r\n"}}) {
        std::vector<std::string> args = c.inputs;
        args.push_back(other + "/out.tag");
        RunResult result = Run(args);
        EXPECT_EQ(result.exit_code, 0) << result.out;
        EXPECT_EQ(result.out.find("Could not rename"), std::string::npos) << result.out;
        EXPECT_EQ(ReadFileBytes(other + "/out.tag"), c.output);
        EXPECT_EQ(ListDirectory(other), std::vector<std::string>{"out.tag"});
        std::remove((other + "/out.tag").c_str());
    }
    EXPECT_EQ(Entries(), (std::vector<std::string>{"A.TAG", "B.TAG"}));
    rmdir(other.c_str());
}

}  // namespace
