// The sorter in a real terminal: it hides the cursor while it works, and the cursor comes
// back however it ends.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/screen/tmux_pane.h"
#include "tests/support/program_run.h"

namespace {

TEST(VelmorTerminalTest, TheCursorComesBackWhenASignalEndsTheRun) {
    if (!TmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
    struct Case {
        std::vector<std::string> keys;  // empty: SIGTERM
        const char* status;
    };
    const Case cases[] = {{{"C-c"}, "130\n"}, {{"C-\\"}, "131\n"}, {{}, "143\n"}};
    for (const Case& c : cases) {
        TempDir directory;
        CopyPrograms(directory.path, {"velmor"});
        WriteFileBytes(directory / "IN.TAG", "b\r\na\r\n");
        // The existing output file is merged in: a pipe that nobody writes keeps the run
        // waiting with its cursor hidden.
        ASSERT_EQ(mkfifo((directory / "OUT.TAG").c_str(), 0644), 0);
        TmuxPane pane(80, 24, "xterm-256color",
                      // The shell outlives the signal to write down how the run ended, and
                      // stays, so that the pane's cursor is still the run's.
                      "trap true INT QUIT; cd " + directory.path +
                          " && sh -c 'echo $$ > pid; exec ./velmor IN.TAG OUT.TAG'; echo $? > "
                          "status; sleep 60");
        ASSERT_TRUE(WaitFor([&] { return pane.Format("#{cursor_flag}") == "0"; }))
            << "the run hides the cursor\n" << pane.Text();
        if (c.keys.empty()) {
            ProgramRun kill;
            std::string pid = ReadFileBytes(directory / "pid");
            kill.args = {"-TERM", pid.substr(0, pid.find('\n'))};
            RunProgram("/bin/kill", kill);
        } else {
            pane.Keys(c.keys);
        }
        ASSERT_TRUE(WaitFor([&] {
            return ReadFileBytes(directory / "status").find('\n') != std::string::npos;
        })) << pane.Text();
        EXPECT_EQ(ReadFileBytes(directory / "status"), c.status);
        EXPECT_TRUE(WaitFor([&] { return pane.Format("#{cursor_flag}") == "1"; }))
            << "the cursor stays hidden after " << c.status;
    }
}

}  // namespace
