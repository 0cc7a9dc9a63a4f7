// The end-of-program commit in a real process, started from a program directory of its own.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/key_script.h"
#include "tests/support/popup_start.h"
#include "tests/support/program_run.h"
#include "tests/support/scoped_mode.h"

namespace {

// Each test seeds a fresh directory, starts a real child process there and judges it from outside,
// by exit status, standard error and the files left behind. The fixture copies the probe into that
// directory, so the seeding has to come before the run and the checks after it. The last test does
// without the fixture: it runs two programs twice each and compares the files between the runs.
class SettingsRunTest : public ::testing::Test {
protected:
    void SetUp() override { CopyPrograms(directory.path, {"settings_probe"}); }

    // Working directory and program directory are the same here, so the relative and the program's
    // own view of QUILO.INI meet in one file.
    RunResult Run(const std::vector<std::string>& args) {
        ProgramRun run;
        run.args = args;
        run.cwd = directory.path;
        return RunProgram(directory / "settings_probe", run);
    }
    std::string Ini() const { return ReadFileBytes(directory / "QUILO.INI"); }

    TempDir directory;
};

TEST_F(SettingsRunTest, EveryEndOfTheProgramCommits) {
    struct Case {
        const char* end;
        int exit_code;
        const char* output;  // on standard error
    } cases[] = {
        {"return", 0, ""},
        {"exit", 3, ""},
        {"runtime", 5, "Runtime error 5\n"},
        {"keys", 255, "\xe2\x96\xa0 Error: end of key input\n"},
    };
    for (const Case& test : cases) {
        // Seeded anew on each pass: otherwise "exit" would start from the file that "return" left,
        // and the backup would hold YourTown=return instead of Before.
        WriteFileBytes(directory / "QUILO.INI", "[Settings]\r\nYourTown=Before\r\n");
        // The first argument picks the way to end, the second is the town to store. One word
        // serves as both, so the "exit" pass must leave YourTown=exit.
        RunResult result = Run({test.end, test.end});
        EXPECT_EQ(result.exit_code, test.exit_code) << test.end;
        EXPECT_EQ(result.err, test.output) << test.end;
        // The line ends on both sides make this a match of the whole line; the rest of the file is
        // left open, since a commit may write other settings too.
        EXPECT_NE(Ini().find("\r\nYourTown=" + std::string(test.end) + "\r\n"), std::string::npos)
            << test.end << ":\n" << Ini();
        EXPECT_EQ(ReadFileBytes(directory / "QUILO.BAK"), "[Settings]\r\nYourTown=Before\r\n") << test.end;
        EXPECT_EQ(RunTemporaryFiles(directory.path), std::vector<std::string>{}) << test.end;
    }
}

TEST_F(SettingsRunTest, CrashWritesNothing) {
    WriteFileBytes(directory / "QUILO.INI", "[Settings]\r\nYourTown=Before\r\n");
    // The town differs from the stored one, so there is a change that a commit would have written.
    RunResult result = Run({"crash", "Crash"});
    EXPECT_NE(result.exit_code, 0);
    EXPECT_EQ(Ini(), "[Settings]\r\nYourTown=Before\r\n");
    EXPECT_FALSE(PathExists(directory / "QUILO.BAK"));
}

TEST_F(SettingsRunTest, FirstRunCreatesTheFile) {
    RunResult result = Run({"return"});
    EXPECT_EQ(result.exit_code, 0);
    // A search backwards from position 0 can match only at the start, so this tests the beginning
    // of the file.
    EXPECT_EQ(Ini().rfind("[Settings]\r\nRev=23\r\n", 0), 0u) << Ini();
    EXPECT_FALSE(PathExists(directory / "QUILO.BAK"));
}

// A settings file that exists but cannot be read survives a whole run untouched, and the
// run itself goes on with the defaults.
TEST_F(SettingsRunTest, UnreadableFileSurvivesAWholeRun) {
    // A directory under the file's name exists but cannot be read as a file, even by root, whom
    // permission bits would not stop.
    std::filesystem::create_directory(directory / "QUILO.INI");
    WriteFileBytes(directory / "QUILO.INI/keep", "x");
    RunResult result = Run({"return", "Changed"});
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_TRUE(std::filesystem::is_directory(directory / "QUILO.INI"));
    EXPECT_EQ(ReadFileBytes(directory / "QUILO.INI/keep"), "x");
    // The full listing also rules out a backup or a temporary file.
    EXPECT_EQ(ListDirectory(directory.path), (std::vector<std::string>{"QUILO.INI", "settings_probe"}));
}

TEST_F(SettingsRunTest, FileWithoutReadPermissionSurvivesAWholeRun) {
    const std::string ini = directory / "QUILO.INI";
    WriteFileBytes(ini, "[Settings]\r\nYourTown=Mine\r\n");
    // Write permission stays, so only the reading is blocked.
    ScopedMode unreadable(ini, 0200);
    if (!unreadable.Bites()) GTEST_SKIP() << "permission bits do not stop this user";
    RunResult result = Run({"return", "Changed"});
    EXPECT_EQ(result.exit_code, 0);
    // Needed before the check below, which has to read the file itself.
    unreadable.Restore();
    EXPECT_EQ(Ini(), "[Settings]\r\nYourTown=Mine\r\n");
    EXPECT_EQ(ListDirectory(directory.path), (std::vector<std::string>{"QUILO.INI", "settings_probe"}));
}

// The file a name stands for: a file replaced under the name is another one.
ino_t FileNumber(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

// Settings that a run leaves as they were are not written again: neither the probe's load
// and save nor a whole run of the pop-up replaces the file or turns its backup over.
TEST(UnchangedSettingsTest, ASecondRunThatChangesNothingLeavesTheFileAlone) {
    TempDir probe_directory;
    CopyPrograms(probe_directory.path, {"settings_probe"});
    TempDir popup_root;
    const PopupStart popup{popup_root / "prog/", popup_root / "tm/", popup_root / "tm/MSG.TXT"};
    MakePopupStart(popup, {"quilo"});
    struct Case {
        const char* name;
        std::string program;
        // A plain function pointer takes only lambdas without captures, hence the directory passed
        // as an argument.
        RunResult (*run)(const std::string& program);
    } cases[] = {
        {"probe", probe_directory.path + "/",
         [](const std::string& program) {
             ProgramRun run;
             run.args = {"return"};
             run.cwd = program;
             return RunProgram(program + "settings_probe", run);
         }},
        {"quilo", popup.program,
         [](const std::string& program) { return RunPopup(program, program, Key::kEsc); }},
    };
    for (const Case& test : cases) {
        const std::string ini = test.program + "QUILO.INI";
        const std::string bak = test.program + "QUILO.BAK";
        ASSERT_EQ(test.run(test.program).exit_code, 0) << test.name;  // fills in every setting
        const std::string written = ReadFileBytes(ini);
        // Whether the first run leaves a backup is not fixed here; the second must only keep that
        // state.
        const bool had_backup = PathExists(bak);
        const std::string backup = had_backup ? ReadFileBytes(bak) : std::string();
        const ino_t file = FileNumber(ini);
        ASSERT_EQ(test.run(test.program).exit_code, 0) << test.name;
        EXPECT_EQ(ReadFileBytes(ini), written) << test.name;
        // Equal bytes alone would not show a rewrite with the same content; a new file moved into
        // place has another number.
        EXPECT_EQ(FileNumber(ini), file) << test.name << ": the file was replaced";
        EXPECT_EQ(PathExists(bak), had_backup) << test.name;
        if (had_backup) {
            EXPECT_EQ(ReadFileBytes(bak), backup) << test.name;
        }
        EXPECT_EQ(RunTemporaryFiles(test.program), std::vector<std::string>{}) << test.name;
    }
}

}  // namespace
