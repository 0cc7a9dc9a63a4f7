// The process-wide services, run in a program of their own: the end-of-program hooks, the
// run-time error report, console output and input, the program path and the arguments.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

#include "tests/platform/platform_fixture.h"
#include "tests/support/program_run.h"

namespace {

// Runs the probe program with its action as first argument and returns its exit code and output.
// The hooks and exits under test end the process they run in, so they cannot be called from the
// test itself. The timeout keeps a hanging probe from holding up the run.
RunResult Probe(const std::vector<std::string>& args, const std::string& input = "") {
    ProgramRun run;
    run.args = args;
    run.input = input;
    run.timeout_seconds = 30;
    return RunProgram(PLATFORM_PROBE, run);
}

TEST(ExitHookTest, HooksRunNewestFirstOnceAtEveryEnd) {
    struct Case {
        const char* action;
        int exit_code;
        std::string out;
        std::string err = "";
    };
    const Case cases[] = {
        {"return", 3, "main\nhook 2\nhook 1\n"},
        {"exit", 4, "main\nhook 2\nhook 1\n"},
        {"program-exit", 5, "main\nhook 2\nhook 1\n"},
        // The report comes after the hooks, on standard error.
        {"runtime-error", 101, "main\nhook 2\nhook 1\n", "Runtime error 101\n"},
        {"runtime-error-midline", 2, "main\nhalf a linehook 2\nhook 1\n", "Runtime error 2\n"},
        // A hook that ends the program ends it with its code; the older hooks still run.
        {"hook-exits", 7, "main\nexiting hook\nhook 2\nhook 1\n"},
        {"hook-exits-program-exit", 7, "main\nexiting hook\nhook 2\nhook 1\n"},
    };
    for (const Case& c : cases) {
        RunResult result = Probe({c.action});
        EXPECT_EQ(result.exit_code, c.exit_code) << c.action;
        EXPECT_EQ(result.out, c.out) << c.action;
        EXPECT_EQ(result.err, c.err) << c.action;
    }
}

// A stop that no hook sees: what was printed before it reaches standard output all the same,
// also into a pipe, where stdio holds it until a flush.
TEST(ExitHookTest, AnUncaughtExceptionStillLetsTheLinesBeforeItOut) {
    RunResult result = Probe({"uncaught"});
    EXPECT_EQ(result.exit_code, 128 + SIGABRT);
    EXPECT_EQ(result.out, "main\nbefore the stop\n");
    EXPECT_NE(result.err.find("bad_alloc"), std::string::npos) << result.err;
}

TEST(ConsoleTest, OutputIsUtf8AndKeepsItsOrder) {
    RunResult result = Probe({"console-write"});
    EXPECT_EQ(result.exit_code, 0);
    // ■ ╔═╗, the tab as a tab, ¶, ESC as its arrow glyph (never a terminal command), ☺.
    EXPECT_EQ(result.out,
              "\xE2\x96\xA0 box \xE2\x95\x94\xE2\x95\x90\xE2\x95\x97\t\xC2\xB6\xE2\x86\x90[2J\xE2\x98\xBA\n"
              "printf\nlast\n");  // and no clear sequence into a pipe
}

TEST(ConsoleTest, InputLinesBecomeCodePageText) {
    const std::string long_line(300, 'x');
    // The literal is split before "a" because a hex escape takes in every hex digit that follows,
    // and "\xACa" would be read as one escape.
    RunResult result = Probe({"console-read"}, "Caf\xC3\xA9\r\n\nplain\n\xE2\x82\xAC" "a\tb\n" + long_line + "\nlast");
    EXPECT_EQ(result.exit_code, 0);
    std::string expected_long = "[";
    // Of the 300 characters 255 arrive, each shown as 78. The other 45 are dropped and not handed
    // out as another line, since "[6C617374]" follows directly. That last line counts although no
    // line end closes it. Further up, the euro sign has no place in the code page and becomes 3F,
    // a question mark.
    for (int i = 0; i < 255; ++i) expected_long += "78";
    EXPECT_EQ(result.out,
              "[43616682]\n"
              "[]\n"
              "[706C61696E]\n"
              "[3F610962]\n" +
                  expected_long + "]\n" +
                  "[6C617374]\n"
                  "end\n");
}

// The three bytes after the line end must come back as 27, 91 and 65. A line reader that took more
// input than its line and kept it to itself would lose them for ConsoleReadByte.
TEST(ConsoleTest, LineInputLeavesTheFollowingBytesUnread) {
    RunResult result = Probe({"read-then-bytes"}, "answer\n\x1B[A");
    EXPECT_EQ(result.out, "answer\n27\n91\n65\n");
}

class ProgramPathTest : public ::testing::Test {
protected:
    // The link differs from the program in directory and in name, so a path that was resolved
    // through the link shows up in both parts of the result.
    void SetUp() override {
        MakeDirectory(dir / "programs");
        std::filesystem::copy_file(PLATFORM_PROBE, dir / "programs/probe");
        MakeDirectory(dir / "links");
        std::filesystem::create_symlink(dir / "programs/probe", dir / "links/quilo");
    }
    // program is the file to start and argv0 the name it is told it was started by; the two are
    // separate so that relative and bare names can be tested. The action goes before extra because
    // the probe reads it from its first argument.
    RunResult Run(const std::string& program, const std::string& argv0, const std::string& cwd,
                  const std::string& path_variable, const std::vector<std::string>& extra = {},
                  const std::string& action = "path") {
        ProgramRun run;
        run.args = {action};
        run.args.insert(run.args.end(), extra.begin(), extra.end());
        run.argv0 = argv0;
        run.cwd = cwd;
        run.env = {{"PATH", path_variable}};
        run.timeout_seconds = 30;
        return RunProgram(program, run);
    }
    TempDir dir;
};

TEST_F(ProgramPathTest, TheDirectoryTheProgramWasStartedFrom) {
    const std::string programs = dir / "programs/";
    const std::string links = dir / "links/";
    struct Case {
        std::string program;
        std::string argv0;
        std::string cwd;
        std::string path_variable;
        std::string directory;
        std::string file;
    };
    const Case cases[] = {
        {programs + "probe", programs + "probe", "", "/usr/bin", programs, programs + "probe"},
        {programs + "probe", "./probe", programs, "/usr/bin", programs, programs + "probe"},
        {programs + "probe", "programs/probe", dir.path, "/usr/bin", programs, programs + "probe"},
        // Started through a link: the link's directory, not the program's.
        {links + "quilo", links + "quilo", "", "/usr/bin", links, links + "quilo"},
        // By name alone: where PATH found it.
        {links + "quilo", "quilo", dir.path, "/usr/bin:" + dir / "links", links, links + "quilo"},
        // Not found in PATH: the running program's own file.
        {programs + "probe", "probe", dir.path, "/usr/bin", programs, programs + "probe"},
    };
    for (const Case& c : cases) {
        // After the change to "/" a relative name such as "./probe" would lead elsewhere, so the
        // second action passes only if the path was settled against the starting directory.
        for (const char* action : {"path", "path-after-chdir"}) {
            RunResult result = Run(c.program, c.argv0, c.cwd, c.path_variable, {}, action);
            EXPECT_EQ(result.exit_code, 0) << c.argv0;
            // The probe prints directory, file and argument count, then arguments 0 to count + 1
            // as length and text. Argument 0 is the program file, and the one past the end is
            // empty, hence the closing "0:".
            EXPECT_EQ(result.out, c.directory + "\n" + c.file + "\n1\n" + std::to_string(c.file.size()) + ":" +
                                      c.file + "\n" + std::to_string(std::string(action).size()) + ":" + action +
                                      "\n0:\n")
                << c.argv0 << " in " << c.cwd << ", " << action;
        }
    }
}

// The count is 3: the action, the long argument and "two words", whose blank does not split it.
// Only the long one loses characters, 45 of its 300.
TEST_F(ProgramPathTest, ArgumentsAreCutAt255Characters) {
    const std::string long_argument(300, 'a');
    RunResult result = Run(dir / "programs/probe", "", "", "/usr/bin", {long_argument, "two words"});
    const std::string file = dir / "programs/probe";
    EXPECT_EQ(result.out, dir / "programs/\n" + file + "\n3\n" + std::to_string(file.size()) + ":" + file +
                              "\n4:path\n255:" + std::string(255, 'a') + "\n9:two words\n0:\n");
}

}  // namespace
