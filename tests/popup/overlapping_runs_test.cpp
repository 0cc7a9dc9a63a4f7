// Two runs of the pop-up at once, on two messages of two areas that share one tagline file:
// the first is held in its picker, waiting for a key, while the second runs to its end; then
// the first goes on. Each run's own changes to the tagline file, the settings and the
// history stay beside the other's.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/popup/popup_fixture.h"

namespace {

const std::string kChangedMeanwhile = "This file had changed meanwhile!";

// A run whose keys come through a pipe, a step at a time.
struct HeldRun {
    pid_t pid = -1;
    int keys = -1;  // the pipe's end the test writes
    std::string screen_log;
};

HeldRun StartHeld(const std::string& program, const std::string& cwd, const std::string& io) {
    HeldRun run;
    run.screen_log = io + "/screen";
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0) return run;
    std::vector<std::string> environment = ProgramBaseEnvironment();
    environment.push_back("QUILO_SCREEN_LOG=" + run.screen_log);
    std::vector<char*> envp;
    for (auto& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string path = program;
    char* argv[] = {path.data(), nullptr};
    const std::string out_path = io + "/stdout";
    run.pid = fork();
    if (run.pid == 0) {
        int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        if (out < 0 || chdir(cwd.c_str()) != 0) _exit(126);
        dup2(pipe_ends[0], 0);
        dup2(out, 1);
        close(pipe_ends[1]);
        execve(path.c_str(), argv, envp.data());
        _exit(127);
    }
    close(pipe_ends[0]);
    run.keys = pipe_ends[1];
    return run;
}

std::size_t ScreensShown(const HeldRun& run) {
    const std::string log = ReadFileBytes(run.screen_log);
    std::size_t count = 0;
    for (std::size_t at = log.find("--- screen"); at != std::string::npos; at = log.find("--- screen", at + 1))
        ++count;
    return count;
}

// Gives the run keys, then waits until it waits for the key after them (each wait for a key
// logs a screen); false after half a minute.
bool WaitsAfter(const HeldRun& run, const std::string& keys, std::size_t keys_count) {
    if (write(run.keys, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size())) return false;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
        if (ScreensShown(run) > keys_count) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

// The rest of the keys, then the end of them; the exit code.
int Finish(HeldRun& run, const std::string& keys) {
    bool written = write(run.keys, keys.data(), keys.size()) == static_cast<ssize_t>(keys.size());
    close(run.keys);
    int status = 0;
    waitpid(run.pid, &status, 0);
    if (!written) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Down to the entry, its edit with text appended, then Enter, Yes to the save question.
std::string EditAndChoose(int downs, const std::string& appended) {
    std::string keys;
    for (int i = 0; i < downs; ++i) keys += Key::kDown;
    return keys + "E" + Key::kEnd + appended + Key::kEnter + Key::kEnter + Key::kEnter;
}

class OverlappingRunsTest : public PopupTest {
protected:
    std::string second_message;
    TempDir io;

    void SetUp() override {
        PopupTest::SetUp();
        second_message = termail + "MSG00002.TXT";
        WriteFileBytes(second_message, CrLfLines({"Hello Piet,", "", "another body.", "Jan"}));
        WriteIni({"AddToTearline=tear", "MsgScan=FALSE", "LearnMode=TRUE"});
    }

    // The first run started and held in its picker once it has waited for a key after keys
    // (waits: how many waits they take); then MSGINFO.SYS names the other message and area,
    // for a second run.
    void HoldFirstRun(HeldRun& first, const std::string& keys, int waits) {
        first = StartHeld(program + "quilo", root.path, io.path);
        ASSERT_GT(first.pid, 0);
        if (!WaitsAfter(first, keys, waits)) {
            kill(first.pid, SIGKILL);
            Finish(first, "");
            FAIL() << "the first run never waited for a key";
        }
        MessageInfoFields other;
        other.message_file = second_message;
        other.area = "LOCAL_CHAT";
        WriteMessageInfo(other);
    }

    // The first run held in its picker while the second runs whole on the other message and
    // area; then the first's keys. Their exit codes, the first's screens.
    void Overlap(const std::string& first_keys, const std::string& second_keys, int& first_exit,
                 RunResult& second, std::string& first_screens) {
        HeldRun first;
        // Space picks at random, which reads the history of appended taglines; Home goes back
        // to the first tagline. Both runs have read every file before either writes one.
        HoldFirstRun(first, " " + Key::kHome, 2);
        if (HasFatalFailure()) return;
        second = Run(second_keys, {}, {{"QUILO_SCREEN_LOG", io / "second-screen"}});
        first_exit = Finish(first, first_keys);
        first_screens = ReadFileBytes(first.screen_log);
    }
};

TEST_F(OverlappingRunsTest, EditsOfTwoTaglinesBothStayWithBothRunsSettingsAndHistory) {
    int first_exit = -1;
    RunResult second;
    std::string first_screens;
    Overlap(EditAndChoose(0, " A"), EditAndChoose(1, " B"), first_exit, second, first_screens);
    EXPECT_EQ(first_exit, 0);
    EXPECT_EQ(second.exit_code, 0) << second.out;
    EXPECT_EQ(ReadFileBytes(program + "QUILO.TAG"),
              CrLfLines({"First tagline A", "Second tagline B", "Third tagline"}));
    EXPECT_EQ(Message(), CrLfLines({"Hello Piet,", "", "the body.", "Jan"}) +
                             Appended({"First tagline A"}, "tear"));
    EXPECT_EQ(ReadFileBytes(second_message), CrLfLines({"Hello Piet,", "", "another body.", "Jan"}) +
                                                 Appended({"Second tagline B"}, "tear"));
    const std::string ini = ReadFileBytes(program + "QUILO.INI");
    EXPECT_NE(ini.find("[Echo]\r\nLOCAL_CHAT=QUILO.TAG\r\nNET_DEV=QUILO.TAG\r\n"), std::string::npos) << ini;
    EXPECT_EQ(ReadFileBytes(program + "QUILO.HIS"), CrLfLines({"Second tagline B", "First tagline A"}));
    EXPECT_EQ(first_screens.find(kChangedMeanwhile), std::string::npos);
}

// Both edit the first tagline: the later save's text stands, and its box says that the file
// had changed meanwhile; the earlier run saw no such box.
TEST_F(OverlappingRunsTest, OneTaglineEditedByBothKeepsTheLaterSavesText) {
    int first_exit = -1;
    RunResult second;
    std::string first_screens;
    // The box takes a key of its own before the tagline goes to the message.
    Overlap(EditAndChoose(0, " A") + Key::kEnter, EditAndChoose(0, " B"), first_exit, second, first_screens);
    EXPECT_EQ(first_exit, 0);
    EXPECT_EQ(second.exit_code, 0) << second.out;
    EXPECT_EQ(ReadFileBytes(program + "QUILO.TAG"),
              CrLfLines({"First tagline A", "Second tagline", "Third tagline"}));
    EXPECT_NE(first_screens.find(kChangedMeanwhile), std::string::npos) << first_screens;
    EXPECT_EQ(ReadFileBytes(io / "second-screen").find(kChangedMeanwhile), std::string::npos);
    EXPECT_EQ(Message(), CrLfLines({"Hello Piet,", "", "the body.", "Jan"}) +
                             Appended({"First tagline A"}, "tear"));
}

// A delete (saved at once) of the first run and an insert of the second: the deleted tagline
// stays gone and the inserted one stays.
TEST_F(OverlappingRunsTest, ADeleteAndAnInsertOfTwoRunsBothStay) {
    int first_exit = -1;
    RunResult second;
    std::string first_screens;
    const std::string insert = Key::kIns + "E" + "Fourth tagline" + Key::kEnter + Key::kEsc + Key::kEnter;
    Overlap(Key::kDown + Key::kDel + Key::kEnter + Key::kEsc, insert, first_exit, second, first_screens);
    EXPECT_EQ(first_exit, 0);
    EXPECT_EQ(second.exit_code, 0) << second.out;
    EXPECT_EQ(ReadFileBytes(program + "QUILO.TAG"),
              CrLfLines({"First tagline", "Third tagline", "Fourth tagline"}));
}

// Both runs filter: the query that the second saved while the first was open stays, and
// the first's joins it as the newest.
TEST_F(OverlappingRunsTest, TheFilterQueriesOfBothRunsStay) {
    HeldRun first;
    HoldFirstRun(first, "|cat\r", 5);
    if (HasFatalFailure()) return;
    RunResult second = Run("|dog\r" + Key::kEsc + Key::kEsc);
    EXPECT_EQ(second.exit_code, 0) << second.out;
    EXPECT_EQ(ReadFileBytes(program + "QUILO.QRY"), CrLfLines({"dog"}));
    EXPECT_EQ(Finish(first, Key::kEsc + Key::kEsc), 0);
    EXPECT_EQ(ReadFileBytes(program + "QUILO.QRY"), CrLfLines({"dog", "cat"}));
}

}  // namespace
