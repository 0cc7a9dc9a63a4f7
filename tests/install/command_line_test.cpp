// --help and --version as the first argument: a short text, exit code 0, and not one file
// read into the settings, written or left behind, in the program directory or the current one.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/support/program_run.h"

namespace {

namespace fs = std::filesystem;

// Every file below root with its bytes.
std::map<std::string, std::string> Snapshot(const std::string& root) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        files[entry.path().string()] = entry.is_regular_file() ? ReadFileBytes(entry.path()) : "(directory)";
    return files;
}

struct InfoCase {
    std::string program;  // in the program directory, or a path
    std::string argument;
    std::string expected;  // the whole output, or for --help its first line
};

TEST(CommandLine, HelpAndVersionTouchNoFile) {
    const std::string quilo_init = QUILO_BUILD_DIR "/package/quilo-init";
    const std::vector<InfoCase> cases = {
        {"quilo", "--version", "QUILO 1.12\n"},
        {"quilo", "--help", "Usage: quilo [/D]\n"},
        {"setup", "--version", "setup (QUILO 1.12)\n"},
        {"setup", "--help", "Usage: setup [74185296374]\n"},
        {"velmor", "--version", "VELMOR V1.0\n"},
        {"velmor", "--help", "Usage: velmor INPUT... OUTPUT\n"},
        {"drasko", "--version", "Drasko V1.00\n"},
        {"drasko", "--help", "Usage: drasko CFGFILE FILE\n"},
        {"quilo-edit", "--version", "quilo-edit (QUILO 1.12)\n"},
        {"quilo-edit", "--help", "Usage: quilo-edit FILE\n"},
        {quilo_init, "--version", "quilo-init (QUILO 1.12)\n"},
        {quilo_init, "--help", "Usage: quilo-init [DIR]\n"},
    };
    TempDir root;
    const std::string program = root / "prog";
    const std::string work = root / "work";
    MakeDirectory(program);
    MakeDirectory(work);
    CopyPrograms(program, {"quilo", "setup", "velmor", "drasko", "quilo-edit"});
    WriteFileBytes(program + "/QUILO.INI", CrLfLines({"[Settings]", "TermailPath=" + work + "/", "", "[Echo]"}));
    WriteFileBytes(program + "/QUILO.TAG", CrLfLines({"A tagline"}));
    WriteFileBytes(work + "/TM.CFG", CrLfLines({"AfterEdit quilo"}));
    WriteFileBytes(work + "/FUN.TAG", CrLfLines({"b", "a"}));
    const auto before = Snapshot(root.path);

    for (const InfoCase& c : cases) {
        SCOPED_TRACE(c.program + " " + c.argument);
        ProgramRun run;
        run.args = {c.argument, "FUN.TAG"};
        run.cwd = work;
        run.env = {{"HOME", work}};
        const std::string path = c.program.find('/') == std::string::npos ? program + "/" + c.program : c.program;
        RunResult result = RunProgram(path, run);
        EXPECT_EQ(result.exit_code, 0);
        EXPECT_EQ(result.err, "");
        if (c.argument == "--version") {
            EXPECT_EQ(result.out, c.expected);
        } else {
            EXPECT_EQ(result.out.substr(0, c.expected.size()), c.expected) << result.out;
            EXPECT_EQ(result.out.back(), '\n');
        }
        EXPECT_EQ(Snapshot(root.path), before);
    }
}

}  // namespace
