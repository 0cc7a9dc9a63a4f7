// The pop-up in a real terminal: tmux at 80 x 25 shows the picker, and keys sent to it pick
// a tagline.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <thread>

#include "tests/popup/popup_fixture.h"

namespace {

// Runs one tmux command on the server that the socket names and returns only its output. The exit
// code is dropped, so callers judge by the screen or by files.
std::string Tmux(const std::string& socket, std::vector<std::string> args) {
    ProgramRun run;
    run.args = {"-L", socket};
    run.args.insert(run.args.end(), args.begin(), args.end());
    run.timeout_seconds = 20;
    return RunProgram("/usr/bin/tmux", run).out;
}

// Polls condition every 100 ms until it holds or the seconds have passed on the clock.
bool WaitFor(const std::function<bool()>& condition, int seconds = 30) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    for (;;) {
        if (condition()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

// The shell's line "status" with the run's exit status, written whole: the test never sees
// the file the shell has created but not yet written to.
std::string StatusLine(const std::string& directory) {
    return "echo $? > " + directory + "/status.new && mv " + directory + "/status.new " + directory + "/status";
}

TEST_F(PopupTest, InARealTerminalThePickerShowsAndDownEnterAppendTheSecondTagline) {
    if (!PathExists("/usr/bin/tmux")) GTEST_SKIP() << "tmux is not installed";
    WriteIni({"AddToTearline=tear", "Tearline=FALSE", "MsgScan=FALSE"});
    std::string socket = "quilo-test-" + std::to_string(getpid());
    std::string command = "cd " + root.path + " && " + program + "quilo; " + StatusLine(root.path);
    Tmux(socket, {"new-session", "-d", "-x", "80", "-y", "25", "-s", "popup", command});
    auto screen = [&] { return Tmux(socket, {"capture-pane", "-p", "-t", "popup"}); };

    bool shown = WaitFor([&] { return screen().find("0001-0003") != std::string::npos; });
    std::string picture = screen();
    EXPECT_TRUE(shown) << picture;
    EXPECT_NE(picture.find("QUILO 1.12"), std::string::npos) << picture;
    EXPECT_NE(picture.find("First tagline"), std::string::npos) << picture;
    EXPECT_NE(picture.find("QUILO.TAG"), std::string::npos) << picture;
    EXPECT_NE(picture.find("^Home/^End Space Tab / | G ^L Esc Enter"), std::string::npos)
        << picture;
    EXPECT_NE(picture.find("\xE2\x94\x8C"), std::string::npos) << picture;  // the frame's corner

    Tmux(socket, {"send-keys", "-t", "popup", "Down"});
    EXPECT_TRUE(WaitFor([&] { return screen().find("0002-0003") != std::string::npos; }))
        << screen();
    Tmux(socket, {"send-keys", "-t", "popup", "Enter"});
    bool ended = WaitFor([&] { return PathExists(root.path + "/status"); });
    Tmux(socket, {"kill-server"});
    ASSERT_TRUE(ended);
    EXPECT_EQ(ReadFileBytes(root.path + "/status"), "0\n");
    EXPECT_EQ(Message(), CrLfLines({"Hello Piet,", "", "the body.", "Jan"}) +
                             Appended({"Second tagline"}, ""));
}

// The screen of a run that waits for another's lock on the message says so, and the run
// gives up after QUILO_LOCK_WAIT seconds with the message as it was.
TEST_F(PopupTest, InARealTerminalAWaitForAnotherRunIsOnTheScreen) {
    if (!PathExists("/usr/bin/tmux")) GTEST_SKIP() << "tmux is not installed";
    WriteIni({"AddToTearline=tear", "MsgScan=FALSE"});
    const std::string before = Message();
    const std::string lock_file = termail + "." + message.substr(message.rfind('/') + 1) + ".lock";
    const int holder = open(lock_file.c_str(), O_RDWR | O_CREAT, 0666);
    ASSERT_EQ(flock(holder, LOCK_EX), 0);
    std::string socket = "quilo-test-" + std::to_string(getpid());
    // The run waits longer than the test may take to see it waiting, loaded machine or not.
    const int told_within = 20;
    std::string command = "cd " + root.path + " && QUILO_LOCK_WAIT=" + std::to_string(told_within + 10) + " " +
                          program + "quilo; " + StatusLine(root.path) + "; sleep 120";
    Tmux(socket, {"new-session", "-d", "-x", "80", "-y", "25", "-s", "popup", command});
    // Lines the terminal wrapped are joined: a long message path takes more than a row.
    auto screen = [&] { return Tmux(socket, {"capture-pane", "-p", "-J", "-t", "popup"}); };
    EXPECT_TRUE(WaitFor([&] { return screen().find("0001-0003") != std::string::npos; })) << screen();
    Tmux(socket, {"send-keys", "-t", "popup", "Enter"});
    const bool told = WaitFor(
        [&] { return screen().find("\xE2\x96\xA0 Waiting for another run on " + message) != std::string::npos; },
        told_within);
    EXPECT_TRUE(told) << screen();
    EXPECT_FALSE(PathExists(root.path + "/status"));
    const bool ended = WaitFor([&] { return PathExists(root.path + "/status"); }, told_within + 60);
    const std::string picture = screen();
    Tmux(socket, {"kill-server"});
    close(holder);
    ASSERT_TRUE(ended);
    EXPECT_EQ(ReadFileBytes(root.path + "/status"), "244\n");
    EXPECT_NE(picture.find("gave up on"), std::string::npos) << picture;
    EXPECT_EQ(Message(), before);
}

}  // namespace
