// The programs in directories they share with other users and other runs: a link another user
// planted under a name a run writes is refused and the file it points to stays; a lock that
// another run holds is told at once, on a pipe too, and given up after QUILO_LOCK_WAIT seconds
// with nothing changed.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "tests/bad_input/bad_input_support.h"
#include "tests/bad_input/popup_scene.h"
#include "tests/support/key_script.h"
#include "tests/support/program_run.h"

namespace {

// A sticky directory that every user may write, as /tmp or a shared mail directory is, with a
// file only root may read outside it.
struct SharedScene {
    TempDir root;
    std::string shared;  // with a trailing "/"
    std::string secret;
    uid_t nobody = 0;
    gid_t nobody_group = 0;
    bool usable = false;

    SharedScene() : shared(root / "shared/"), secret(root / "secret") {
        MakeDirectory(shared);
        ChangeMode(shared, 01777);
        WriteFileBytes(secret, "root only\n");
        ChangeMode(secret, 0600);
        const passwd* entry = getpwnam("nobody");
        if (entry == nullptr || !RunningAsRoot()) return;
        nobody = entry->pw_uid;
        nobody_group = entry->pw_gid;
        usable = true;
    }

    // What the other user plants: a link of its own under name, to the secret file.
    void PlantLink(const std::string& path) const {
        ASSERT_EQ(symlink(secret.c_str(), path.c_str()), 0) << path;
        ASSERT_EQ(lchown(path.c_str(), nobody, nobody_group), 0) << path;
    }
};

TEST(SharedDirectory, DraskoWritesNoNewFileThroughAPlantedLink) {
    SharedScene scene;
    if (!scene.usable) GTEST_SKIP() << "needs root and the user nobody to own the planted link";
    WriteFileBytes(scene.shared + "K.CFG", "teh the\r\n");
    WriteFileBytes(scene.shared + "A.TAG", "teh end\r\n");
    scene.PlantLink(scene.shared + "A.NEW");
    ProgramRun run;
    run.args = {"K", "A.TAG"};
    run.cwd = scene.shared;
    const RunResult result = RunProgram(BuiltProgram("drasko"), run);
    EXPECT_NE(result.exit_code, 0);
    EXPECT_NE(result.err.find("drasko: cannot create A.NEW: a symbolic link of another user"), std::string::npos) << result.err;
    EXPECT_EQ(ReadFileBytes(scene.secret), "root only\n");
    EXPECT_TRUE(RunTemporaryFiles(scene.shared).empty());
}

TEST(SharedDirectory, VelmorWritesNoOutputThroughAPlantedLink) {
    SharedScene scene;
    if (!scene.usable) GTEST_SKIP() << "needs root and the user nobody to own the planted link";
    WriteFileBytes(scene.shared + "IN.TAG", "one\r\ntwo\r\n");
    scene.PlantLink(scene.shared + "COLL.TAG");
    ProgramRun run;
    run.args = {"IN.TAG", "COLL.TAG"};
    run.cwd = scene.shared;
    const RunResult result = RunProgram(BuiltProgram("velmor"), run);
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_NE(result.err.find("velmor: COLL.TAG: a symbolic link of another user"), std::string::npos) << result.err;
    EXPECT_EQ(ReadFileBytes(scene.secret), "root only\n");
    EXPECT_TRUE(RunTemporaryFiles(scene.shared).empty());
}

TEST(SharedDirectory, QuiloChangesNoMessageThroughAPlantedLink) {
    SharedScene scene;
    if (!scene.usable) GTEST_SKIP() << "needs root and the user nobody to own the planted link";
    for (bool msg_scan : {true, false}) {
        PopupScene popup;
        popup.WriteIni({msg_scan ? "MsgScan=TRUE" : "MsgScan=FALSE"});
        const std::string message = scene.shared + (msg_scan ? "MSG1.TXT" : "MSG2.TXT");
        scene.PlantLink(message);
        popup.WriteMessageInfo(message);
        const RunResult result = popup.Run(Key::kEnter);
        EXPECT_NE(result.exit_code, 0) << msg_scan;
        EXPECT_NE(result.err.find(message + ": a symbolic link of another user"), std::string::npos)
            << msg_scan << "\n" << result.err;
        EXPECT_EQ(ReadFileBytes(scene.secret), "root only\n") << msg_scan;
    }
    EXPECT_TRUE(RunTemporaryFiles(scene.shared).empty());
}

// A run of a program with standard output on a pipe, read as it comes.
struct PipedRun {
    pid_t pid = -1;
    int out = -1;
    std::string seen;

    PipedRun(const std::string& program, const std::vector<std::string>& args, const std::string& cwd,
             const std::vector<std::string>& extra_environment) {
        int pipe_ends[2];
        EXPECT_EQ(pipe(pipe_ends), 0);
        std::vector<std::string> environment = ProgramBaseEnvironment();
        environment.insert(environment.end(), extra_environment.begin(), extra_environment.end());
        std::vector<std::string> words{program};
        words.insert(words.end(), args.begin(), args.end());
        std::vector<char*> argv, envp;
        for (std::string& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);
        for (std::string& entry : environment) envp.push_back(entry.data());
        envp.push_back(nullptr);
        pid = fork();
        if (pid == 0) {
            const int nothing = open("/dev/null", O_RDWR);
            dup2(nothing, 0);
            dup2(pipe_ends[1], 1);
            dup2(nothing, 2);
            if (chdir(cwd.c_str()) != 0) _exit(126);
            execve(program.c_str(), argv.data(), envp.data());
            _exit(127);
        }
        close(pipe_ends[1]);
        out = pipe_ends[0];
    }
    ~PipedRun() {
        if (out >= 0) close(out);
    }

    // Reads until text has come, the pipe ends, or the time is up; whether text came.
    bool Awaits(const std::string& text, std::chrono::seconds limit) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (seen.find(text) == std::string::npos && std::chrono::steady_clock::now() < deadline) {
            pollfd ready{out, POLLIN, 0};
            if (poll(&ready, 1, 100) <= 0) continue;
            char buffer[4096];
            const ssize_t got = read(out, buffer, sizeof buffer);
            if (got <= 0) break;
            seen.append(buffer, static_cast<std::size_t>(got));
        }
        return seen.find(text) != std::string::npos;
    }
    bool StillRunning() const { return waitpid(pid, nullptr, WNOHANG) == 0; }
    int Finish() {
        Awaits("\x01never", std::chrono::seconds(30));
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
};

// Another run's hold on a lock file, as flock(1) would take it.
struct LockHolder {
    int handle = -1;
    explicit LockHolder(const std::string& path) {
        handle = open(path.c_str(), O_RDWR | O_CREAT, 0666);
        EXPECT_EQ(flock(handle, LOCK_EX), 0);
    }
    ~LockHolder() { close(handle); }
};

const std::string kWaiting = kBox + " Waiting for another run on ";

TEST(LockWait, VelmorTellsAtOnceOnAPipeAndGivesUpWithNothingSorted) {
    TempDir dir;
    WriteFileBytes(dir / "IN.TAG", "one\r\ntwo\r\n");
    WriteFileBytes(dir / "COLL.TAG", "old\r\n");
    LockHolder holder(dir / ".COLL.TAG.lock");
    PipedRun run(BuiltProgram("velmor"), {"IN.TAG", "COLL.TAG"}, dir.path, {"QUILO_LOCK_WAIT=3"});
    // The line reaches the pipe while the run still waits, not when it ends.
    EXPECT_TRUE(run.Awaits(kWaiting + "COLL.TAG\n", std::chrono::seconds(20))) << run.seen;
    EXPECT_TRUE(run.StillRunning());
    EXPECT_EQ(run.Finish(), 1);
    EXPECT_EQ(ReadFileBytes(dir / "COLL.TAG"), "old\r\n");
    EXPECT_EQ(ListDirectory(dir.path), (std::vector<std::string>{".COLL.TAG.lock", "COLL.TAG", "IN.TAG"}));
}

TEST(LockWait, QuiloGivesUpOnAHeldMessageWithNothingChanged) {
    PopupScene scene;
    scene.WriteIni({"MsgScan=TRUE", "LearnMode=TRUE"});
    const std::string ini = ReadFileBytes(scene.program + "QUILO.INI");
    LockHolder holder(scene.termail + ".MSG00001.TXT.lock");
    const RunResult result = scene.Run(Key::kEnter, {{"QUILO_LOCK_WAIT", "1"}});
    EXPECT_EQ(result.exit_code, 244) << result.out;
    EXPECT_NE(result.out.find(kWaiting + scene.message + "\n"), std::string::npos) << result.out;
    EXPECT_NE(result.err.find(kBox + " Error: gave up on " + scene.termail + ".MSG00001.TXT.lock: another run held it"),
              std::string::npos)
        << result.err;
    EXPECT_EQ(ReadFileBytes(scene.message), kDefaultMessage);
    EXPECT_EQ(ReadFileBytes(scene.program + "QUILO.INI"), ini);
    EXPECT_FALSE(PathExists(scene.program + "QUILO.BAK"));
}

TEST(LockWait, SetupGivesUpOnAHeldSettingsFileWithNothingChanged) {
    PopupScene scene;
    const std::string ini = ReadFileBytes(scene.program + "QUILO.INI");
    LockHolder holder(scene.program + ".QUILO.INI.lock");
    ProgramRun run;
    run.args = {"74185296374"};
    run.cwd = scene.program;
    run.env = {{"QUILO_LOCK_WAIT", "1"}};
    const RunResult result = RunProgram(scene.program + "setup", run);
    EXPECT_EQ(result.exit_code, 244) << result.out;
    EXPECT_NE(result.out.find(kWaiting), std::string::npos) << result.out;
    EXPECT_NE(result.err.find("gave up on " + scene.program + ".QUILO.INI.lock"), std::string::npos) << result.err;
    EXPECT_EQ(ReadFileBytes(scene.program + "QUILO.INI"), ini);
}

// What no file is, named as an input: refused by its kind before it is opened (a FIFO
// without a writer would hang the run), with nothing written.
TEST(OddKinds, AnInputThatIsNoFileIsRefusedByWhatItIs) {
    struct Kind {
        const char* words;
        void (*make)(const std::string& path);
    };
    const Kind kinds[] = {
        {"a FIFO", [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0644), 0); }},
        {"a directory", [](const std::string& path) { MakeDirectory(path); }},
        {"a device", [](const std::string& path) { ASSERT_EQ(symlink("/dev/zero", path.c_str()), 0); }},
        {"a socket",
         [](const std::string& path) {
             const int listening = socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             ASSERT_LT(path.size(), sizeof address.sun_path);
             std::copy(path.begin(), path.end(), address.sun_path);
             ASSERT_EQ(bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
             close(listening);
         }},
    };
    for (const Kind& kind : kinds) {
        for (const std::string program : {"velmor", "drasko"}) {
            const std::string label = program + " on " + kind.words;
            TempDir dir;
            WriteFileBytes(dir / "K.CFG", "teh the\r\n");
            WriteFileBytes(dir / "COLL.TAG", "old\r\n");
            kind.make(dir / "ODD.TAG");
            ProgramRun run;
            run.args = program == "velmor" ? std::vector<std::string>{"ODD.TAG", "COLL.TAG"}
                                           : std::vector<std::string>{"K", "ODD.TAG"};
            run.cwd = dir.path;
            run.timeout_seconds = 20;
            const RunResult result = RunProgram(BuiltProgram(program), run);
            ASSERT_FALSE(result.timed_out) << label;
            EXPECT_NE(result.exit_code, 0) << label;
            EXPECT_EQ(result.err.rfind(program + ": ODD.TAG: " + kind.words + ", not a file", 0), 0u)
                << label << ": " << result.err;
            EXPECT_EQ(ReadFileBytes(dir / "COLL.TAG"), "old\r\n") << label;
            EXPECT_FALSE(PathExists(dir / "ODD.NEW")) << label;
            EXPECT_TRUE(RunTemporaryFiles(dir.path).empty()) << label;
        }
    }
}

}  // namespace
