// The command line of every program: -h and --help, --version in one form for all, and an
// unknown option refused with the usage line on standard error and exit code 2, each without
// one file read into the settings, written or left behind, in the program directory or the
// current one. Arguments that only look like options stay what they are.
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

struct ProgramForm {
    std::string name;
    std::string usage;  // the usage line
};

const std::vector<ProgramForm>& Programs() {
    static const std::vector<ProgramForm> programs = {
        {"quilo", "Usage: quilo [-d]"},
        {"setup", "Usage: setup [74185296374]"},
        {"velmor", "Usage: velmor [--] INPUT... OUTPUT"},
        {"drasko", "Usage: drasko [--] CFGFILE FILE"},
        {"quilo-edit", "Usage: quilo-edit [--] FILE"},
        {"quilo-init", "Usage: quilo-init [--] [DIR]"},
    };
    return programs;
}

class CommandLine : public ::testing::Test {
protected:
    TempDir root;
    std::string program = root / "prog";
    std::string work = root / "work";

    void SetUp() override {
        MakeDirectory(program);
        MakeDirectory(work);
        CopyPrograms(program, {"quilo", "setup", "velmor", "drasko", "quilo-edit"});
        WriteFileBytes(program + "/QUILO.INI", CrLfLines({"[Settings]", "TermailPath=" + work + "/", "", "[Echo]"}));
        WriteFileBytes(program + "/QUILO.TAG", CrLfLines({"A tagline"}));
        WriteFileBytes(work + "/TM.CFG", CrLfLines({"AfterEdit quilo"}));
        WriteFileBytes(work + "/FUN.TAG", CrLfLines({"b", "a"}));
    }

    RunResult Run(const std::string& name, const std::vector<std::string>& args) {
        ProgramRun run;
        run.args = args;
        run.cwd = work;
        run.env = {{"HOME", work}};
        const std::string path = name == "quilo-init" ? QUILO_BUILD_DIR "/package/quilo-init" : program + "/" + name;
        return RunProgram(path, run);
    }
};

TEST_F(CommandLine, HelpVersionAndUnknownOptionsTouchNoFile) {
    struct Case {
        std::vector<std::string> args;
        enum { kHelp, kVersion, kRefused } answer;
    };
    const Case cases[] = {
        {{"--help", "FUN.TAG"}, Case::kHelp},
        {{"-h"}, Case::kHelp},
        {{"FUN.TAG", "-h"}, Case::kHelp},
        {{"--version", "FUN.TAG"}, Case::kVersion},
        {{"--bogus"}, Case::kRefused},
        {{"-x", "FUN.TAG"}, Case::kRefused},
        {{"--help=all"}, Case::kRefused},
    };
    const auto before = Snapshot(root.path);
    for (const ProgramForm& form : Programs()) {
        std::string help;
        for (const Case& c : cases) {
            SCOPED_TRACE(form.name + " " + c.args[0]);
            RunResult result = Run(form.name, c.args);
            switch (c.answer) {
            case Case::kHelp:
                EXPECT_EQ(result.exit_code, 0);
                EXPECT_EQ(result.err, "");
                EXPECT_EQ(result.out.substr(0, form.usage.size() + 1), form.usage + "\n") << result.out;
                EXPECT_NE(result.out.find("  -h, --help "), std::string::npos) << result.out;
                EXPECT_EQ(result.out.back(), '\n');
                // -h is --help, wherever it stands.
                if (help.empty()) help = result.out;
                EXPECT_EQ(result.out, help);
                break;
            case Case::kVersion:
                EXPECT_EQ(result.exit_code, 0);
                EXPECT_EQ(result.err, "");
                EXPECT_EQ(result.out, form.name + " (quilo) 1.12\n");
                break;
            case Case::kRefused:
                EXPECT_EQ(result.exit_code, 2);
                EXPECT_EQ(result.out, "");
                EXPECT_EQ(result.err, form.name + ": " + c.args[0] + ": unknown option\n" + form.usage + "\n");
                break;
            }
            EXPECT_EQ(Snapshot(root.path), before);
        }
    }
}

// After "--" a name that begins with "-" is a file's; the pop-up's "-d" and setup's update
// code after a dash are the programs' own.
TEST_F(CommandLine, ArgumentsThatLookLikeOptions) {
    WriteFileBytes(work + "/-in.tag", CrLfLines({"b", "a"}));
    RunResult velmor = Run("velmor", {"--", "-in.tag", "-out.tag"});
    EXPECT_EQ(velmor.exit_code, 0) << velmor.out << velmor.err;
    EXPECT_EQ(velmor.err, "");
    EXPECT_EQ(ReadFileBytes(work + "/-out.tag"), CrLfLines({"a", "b"}));

    WriteFileBytes(work + "/-keys.cfg", CrLfLines({"a z"}));
    RunResult drasko = Run("drasko", {"--", "-keys.cfg", "-in.tag"});
    EXPECT_EQ(drasko.exit_code, 0) << drasko.out << drasko.err;
    EXPECT_EQ(ReadFileBytes(work + "/-in.NEW"), CrLfLines({"b", "Z"}));

    // A "--" that ends the options is not a name.
    RunResult velmor_twice = Run("velmor", {"--", "--", "-out.tag"});
    EXPECT_EQ(velmor_twice.exit_code, 0) << velmor_twice.err;
    EXPECT_EQ(velmor_twice.err, "velmor: --: file not found\n");

    // The update code after a dash is the update, which reads TM.CFG without a question.
    RunResult setup = Run("setup", {"-74185296374"});
    EXPECT_NE(setup.out.find("TM.CFG is changed. Updating QUILO.INI...\n"), std::string::npos) << setup.out;
    EXPECT_EQ(setup.err.find("unknown option"), std::string::npos) << setup.err;

    // "-d" shows the diagnostic screens; this message directory has no MSGINFO.SYS.
    RunResult quilo = Run("quilo", {"-d"});
    EXPECT_EQ(quilo.err.find("unknown option"), std::string::npos) << quilo.err;
    EXPECT_EQ(quilo.exit_code, 1) << quilo.out;
}

}  // namespace
