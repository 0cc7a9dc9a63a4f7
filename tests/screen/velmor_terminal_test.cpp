// The sorter in a real terminal: it hides the cursor while it works, and the cursor comes
// back however it ends, and while it is stopped.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <thread>

#include "tests/screen/tmux_pane.h"
#include "tests/support/program_run.h"

namespace {

// A run that waits with its cursor hidden: the lock of its output file is held, as by
// another run on the same output.
class WaitingVelmor {
public:
    WaitingVelmor() {
        CopyPrograms(directory_.path, {"velmor"});
        WriteFileBytes(directory_ / "IN.TAG", "b\r\na\r\n");
        lock_ = open((directory_ / ".OUT.TAG.lock").c_str(), O_RDWR | O_CREAT, 0644);
        EXPECT_EQ(flock(lock_, LOCK_EX), 0);
        // The shell outlives the signal to write down how the run ended, and stays, so that
        // the pane's cursor is still the run's.
        pane_ = std::make_unique<TmuxPane>(
            80, 24, "xterm-256color",
            "trap true INT QUIT; cd " + directory_.path +
                " && sh -c 'echo $$ > pid; exec ./velmor IN.TAG OUT.TAG'; echo $? > status; "
                "sleep 60");
    }

    const TmuxPane& Pane() const { return *pane_; }
    bool CursorShown() const { return pane_->Format("#{cursor_flag}") == "1"; }
    bool WaitForCursor(bool shown) const {
        return WaitFor([&] { return CursorShown() == shown; });
    }
    void Signal(const char* name) const {
        ProgramRun kill;
        std::string pid = ReadFileBytes(directory_ / "pid");
        kill.args = {std::string("-") + name, pid.substr(0, pid.find('\n'))};
        RunProgram("/bin/kill", kill);
    }
    std::string Status() const { return ReadFileBytes(directory_ / "status"); }
    bool WaitForEnd() const {
        return WaitFor([&] { return Status().find('\n') != std::string::npos; });
    }

    ~WaitingVelmor() {
        pane_.reset();
        close(lock_);
    }
    WaitingVelmor(const WaitingVelmor&) = delete;
    WaitingVelmor& operator=(const WaitingVelmor&) = delete;

private:
    TempDir directory_;
    int lock_ = -1;
    std::unique_ptr<TmuxPane> pane_;
};

TEST(VelmorTerminalTest, TheCursorComesBackWhenASignalEndsTheRun) {
    if (!TmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
    struct Case {
        const char* key;  // nullptr: SIGTERM
        const char* status;
    };
    const Case cases[] = {{"C-c", "130\n"}, {"C-\\", "131\n"}, {nullptr, "143\n"}};
    for (const Case& c : cases) {
        WaitingVelmor run;
        ASSERT_TRUE(run.WaitForCursor(false)) << "the run hides the cursor\n" << run.Pane().Text();
        if (c.key == nullptr) run.Signal("TERM");
        else run.Pane().Keys({c.key});
        ASSERT_TRUE(run.WaitForEnd()) << run.Pane().Text();
        EXPECT_EQ(run.Status(), c.status);
        EXPECT_TRUE(run.WaitForCursor(true)) << "the cursor stays hidden after " << c.status;
    }
}

TEST(VelmorTerminalTest, WhileTheRunIsStoppedTheCursorShowsAndSigcontHidesItAgain) {
    if (!TmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
    WaitingVelmor run;
    ASSERT_TRUE(run.WaitForCursor(false)) << run.Pane().Text();
    run.Pane().Keys({"C-z"});
    EXPECT_TRUE(run.WaitForCursor(true)) << "the stopped run keeps the cursor hidden";
    run.Signal("CONT");
    EXPECT_TRUE(run.WaitForCursor(false)) << "the run goes on with the cursor shown";
    run.Pane().Keys({"C-c"});
    ASSERT_TRUE(run.WaitForEnd()) << run.Pane().Text();
    EXPECT_EQ(run.Status(), "130\n");
    EXPECT_TRUE(run.WaitForCursor(true));
}

// Continued in the background (Ctrl-Z, then bg), the run leaves the cursor to the shell,
// which has the terminal, and it still ends as a run in the foreground does.
TEST(VelmorTerminalTest, ContinuedInTheBackgroundTheRunLeavesTheCursorShown) {
    if (!TmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
    TempDir directory;
    CopyPrograms(directory.path, {"velmor"});
    WriteFileBytes(directory / "IN.TAG", "b\r\na\r\n");
    const int lock = open((directory / ".OUT.TAG.lock").c_str(), O_RDWR | O_CREAT, 0644);
    ASSERT_EQ(flock(lock, LOCK_EX), 0);
    TmuxPane pane(80, 24, "xterm-256color", "exec /bin/bash --norc --noprofile -i");
    const auto cursor_shown = [&] { return pane.Format("#{cursor_flag}") == "1"; };
    pane.Literal("cd " + directory.path + " && ./velmor IN.TAG OUT.TAG");
    pane.Keys({"Enter"});
    ASSERT_TRUE(pane.WaitForText("Waiting for another run")) << pane.Text();
    ASSERT_TRUE(WaitFor([&] { return !cursor_shown(); })) << "the run hides the cursor";
    pane.Keys({"C-z"});
    ASSERT_TRUE(pane.WaitForText("Stopped")) << pane.Text();
    ASSERT_TRUE(WaitFor(cursor_shown)) << "the stopped run keeps the cursor hidden";
    pane.Literal("bg");
    pane.Keys({"Enter"});
    ASSERT_TRUE(pane.WaitForText("velmor IN.TAG OUT.TAG &")) << pane.Text();
    // A run that takes the cursor again does so as soon as it goes on: looked at for a while,
    // the cursor must show all the time.
    for (int look = 0; look < 10; ++look) {
        EXPECT_TRUE(cursor_shown()) << "the run in the background hid the shell's cursor, look " << look;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    pane.Literal("fg");
    pane.Keys({"Enter"});
    ASSERT_TRUE(pane.WaitForText("velmor IN.TAG OUT.TAG\n")) << pane.Text();
    pane.Keys({"C-c"});
    pane.Literal("echo ended $?");
    pane.Keys({"Enter"});
    ASSERT_TRUE(pane.WaitForText("ended 130")) << pane.Text();
    EXPECT_TRUE(cursor_shown()) << "the cursor stays hidden after the run";
    close(lock);
}

// A terminal type without cursor sequences (dumb) gets none: not one ESC byte reaches it,
// while a terminal that has them sees the cursor hidden and shown.
TEST(VelmorTerminalTest, OnlyATerminalWithCursorSequencesGetsThem) {
    if (!TmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
    struct Case {
        const char* term;
        bool sequences;
    };
    for (const Case& c : {Case{"dumb", false}, Case{"xterm-256color", true}}) {
        TempDir directory;
        CopyPrograms(directory.path, {"velmor"});
        WriteFileBytes(directory / "IN.TAG", "b\r\na\r\n");
        // The run starts once its output is recorded.
        TmuxPane pane(80, 24, c.term,
                      "cd " + directory.path + " && until [ -e go ]; do sleep 0.05; done; ./velmor IN.TAG OUT.TAG; "
                      "echo $? > status; exec sleep 600");
        pane.RecordOutput(directory / "tty");
        WriteFileBytes(directory / "go", "");
        ASSERT_TRUE(WaitFor([&] { return ReadFileBytes(directory / "status").find('\n') != std::string::npos; }))
            << c.term << "\n" << pane.Text();
        EXPECT_EQ(ReadFileBytes(directory / "status"), "0\n") << c.term;
        EXPECT_EQ(ReadFileBytes(directory / "OUT.TAG"), "a\r\nb\r\n") << c.term;
        // The recording is whole once it holds the run's last line.
        ASSERT_TRUE(pane.WaitForText("Total:")) << c.term << "\n" << pane.Text();
        WaitFor([&] { return ReadFileBytes(directory / "tty").find("\x1b[?25h") != std::string::npos || !c.sequences; });
        const std::string output = ReadFileBytes(directory / "tty");
        EXPECT_FALSE(output.empty()) << c.term;
        EXPECT_EQ(output.find('\x1b') != std::string::npos, c.sequences) << c.term << "\n" << output;
        if (c.sequences) {
            EXPECT_NE(output.find("\x1b[?25l"), std::string::npos) << c.term;
            EXPECT_NE(output.find("\x1b[?25h"), std::string::npos) << c.term;
        }
    }
}

}  // namespace
