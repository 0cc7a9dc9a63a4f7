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

std::string Tmux(const std::string& socket, std::vector<std::string> args) {
    ProgramRun run;
    run.args = {"-L", socket};
    run.args.insert(run.args.end(), args.begin(), args.end());
    run.timeout_seconds = 20;
    return RunProgram("/usr/bin/tmux", run).out;
}

bool WaitFor(const std::function<bool()>& condition) {
    for (int i = 0; i < 100; ++i) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

TEST_F(PopupTest, InARealTerminalThePickerShowsAndDownEnterAppendTheSecondTagline) {
    if (!PathExists("/usr/bin/tmux")) GTEST_SKIP() << "tmux is not installed";
    WriteIni({"AddToTearline=tear", "Tearline=FALSE", "MsgScan=FALSE"});
    std::string socket = "quilo-test-" + std::to_string(getpid());
    std::string command = "cd " + root.path + " && " + program + "quilo; echo $? > " +
                          root.path + "/status";
    Tmux(socket, {"new-session", "-d", "-x", "80", "-y", "25", "-s", "popup", command});
    auto screen = [&] { return Tmux(socket, {"capture-pane", "-p", "-t", "popup"}); };

    bool shown = WaitFor([&] { return screen().find("0001-0003") != std::string::npos; });
    std::string picture = screen();
    EXPECT_TRUE(shown) << picture;
    EXPECT_NE(picture.find("QUILO 1.12"), std::string::npos) << picture;
    EXPECT_NE(picture.find("First tagline"), std::string::npos) << picture;
    EXPECT_NE(picture.find("QUILO.TAG"), std::string::npos) << picture;
    EXPECT_NE(picture.find("Ctrl-Home  Ctrl-End  Space  Tab  Esc  Enter"), std::string::npos)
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
    std::string command = "cd " + root.path + " && QUILO_LOCK_WAIT=4 " + program + "quilo; echo $? > " + root.path +
                          "/status; sleep 60";
    Tmux(socket, {"new-session", "-d", "-x", "80", "-y", "25", "-s", "popup", command});
    auto screen = [&] { return Tmux(socket, {"capture-pane", "-p", "-t", "popup"}); };
    EXPECT_TRUE(WaitFor([&] { return screen().find("0001-0003") != std::string::npos; })) << screen();
    Tmux(socket, {"send-keys", "-t", "popup", "Enter"});
    const bool told = WaitFor([&] {
        return screen().find("\xE2\x96\xA0 Waiting for another run on " + message) != std::string::npos;
    });
    EXPECT_TRUE(told) << screen();
    EXPECT_FALSE(PathExists(root.path + "/status"));
    const bool ended = WaitFor([&] { return PathExists(root.path + "/status"); });
    const std::string picture = screen();
    Tmux(socket, {"kill-server"});
    close(holder);
    ASSERT_TRUE(ended);
    EXPECT_EQ(ReadFileBytes(root.path + "/status"), "244\n");
    EXPECT_NE(picture.find("gave up on"), std::string::npos) << picture;
    EXPECT_EQ(Message(), before);
}

}  // namespace
