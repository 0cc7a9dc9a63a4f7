// cmake --install into a temporary prefix: every file in its place, the programs stripped,
// and quilo-init making a user's program directory of the installed programs.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/mailer_fixture.h"
#include "tests/support/program_run.h"

namespace {

namespace fs = std::filesystem;

const std::string kBox = "\xE2\x96\xA0";

// Installs this build into prefix, stripped, as the README tells a user to.
void Install(const std::string& prefix) {
    ProgramRun run;
    run.args = {"--install", QUILO_BUILD_DIR, "--prefix", prefix, "--strip"};
    RunResult result = RunProgram(QUILO_CMAKE, run);
    ASSERT_EQ(result.exit_code, 0) << result.out << result.err;
}

// Every file and link below root, relative to it, sorted.
std::vector<std::string> FilesBelow(const std::string& root) {
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (!entry.is_directory() || entry.is_symlink()) files.push_back(entry.path().lexically_relative(root).string());
    std::sort(files.begin(), files.end());
    return files;
}

bool Executable(const std::string& path) {
    struct stat status;
    return stat(path.c_str(), &status) == 0 && (status.st_mode & 0111) == 0111;
}

// An ELF file without a symbol table has been stripped.
bool HasSymbolTable(const std::string& path) {
    return ReadFileBytes(path).find(std::string(".symtab\0", 8)) != std::string::npos;
}

TEST(Install, PutsEveryFileInItsPlace) {
    TempDir prefix;
    Install(prefix.path);

    std::vector<std::string> expected = {
        "bin/drasko", "bin/quilo-edit", "bin/quilo-init", "bin/velmor",
        "lib/quilo/drasko", "lib/quilo/quilo", "lib/quilo/setup", "lib/quilo/velmor",
    };
    if (QUILO_MAN_PAGES_BUILT) {
        for (const char* page : {"drasko.1", "quilo-edit.1", "quilo-init.1", "quilo.1", "velmor.1"})
            expected.push_back(std::string("share/man/man1/") + page);
    }
    expected.push_back("share/quilo/QUILO.TAG");
    expected.push_back("share/quilo/SMILE.TXT");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(FilesBelow(prefix.path), expected);

    for (const char* program : {"bin/drasko", "bin/quilo-edit", "bin/velmor", "lib/quilo/drasko", "lib/quilo/quilo",
                                "lib/quilo/setup", "lib/quilo/velmor"}) {
        SCOPED_TRACE(program);
        EXPECT_TRUE(Executable(prefix / program));
        EXPECT_FALSE(HasSymbolTable(prefix / program));
    }
    EXPECT_TRUE(Executable(prefix / "bin/quilo-init"));
    for (const char* sample : {"QUILO.TAG", "SMILE.TXT"}) {
        EXPECT_EQ(ReadFileBytes(prefix / "share/quilo/" + sample),
                  ReadFileBytes(std::string(QUILO_SOURCE_DIR "/sample/program/") + sample));
    }
    // The tools on PATH run as they are.
    ProgramRun version;
    version.args = {"--version"};
    RunResult velmor = RunProgram(prefix / "bin/velmor", version);
    EXPECT_EQ(velmor.exit_code, 0);
    EXPECT_EQ(velmor.out, "velmor (quilo) 1.12\n");
}

class QuiloInitTest : public ::testing::Test {
protected:
    TempDir root;
    std::string prefix = root / "usr";
    std::string home = root / "home";
    std::string mail = root / "mail";

    void SetUp() override {
        Install(prefix);
        MakeDirectory(home);
        WriteMailerDirectory(mail, SampleMailerConfig());
    }

    RunResult Init(const std::vector<std::string>& args, const std::string& answers) {
        ProgramRun run;
        run.args = args;
        run.input = answers;
        run.cwd = home;
        run.env = {{"HOME", home}};
        run.unset_env = {"QUILO_HOME"};
        return RunProgram(prefix + "/bin/quilo-init", run);
    }

    // The installed program a link in the user's directory leads to.
    static std::string LinkTarget(const std::string& link) {
        return fs::is_symlink(link) ? fs::read_symlink(link).string() : "(not a link)";
    }
};

// Town, country, no home page, the mail reader's directory, and no change of TM.CFG.
std::string FirstAnswers(const std::string& mail) { return "NTilburg\nNThe Netherlands\nN" + mail + "\nN"; }

TEST_F(QuiloInitTest, MakesAProgramDirectoryAndKeepsTheUsersFilesOnTheNextRun) {
    const std::string dir = home + "/mail/quilo";
    RunResult first = Init({dir}, FirstAnswers(mail));
    ASSERT_EQ(first.exit_code, 0) << first.out << first.err;
    EXPECT_EQ(first.err, "");
    EXPECT_EQ(LinkTarget(dir + "/quilo"), prefix + "/lib/quilo/quilo");
    EXPECT_EQ(LinkTarget(dir + "/setup"), prefix + "/lib/quilo/setup");
    EXPECT_EQ(ReadFileBytes(dir + "/QUILO.TAG"), ReadFileBytes(prefix + "/share/quilo/QUILO.TAG"));
    EXPECT_EQ(ReadFileBytes(dir + "/SMILE.TXT"), ReadFileBytes(prefix + "/share/quilo/SMILE.TXT"));
    // setup ran as a program of the user's directory: the settings are there, not beside
    // the installed programs.
    const std::string ini = ReadFileBytes(dir + "/QUILO.INI");
    EXPECT_NE(ini.find("YourTown=Tilburg\r\n"), std::string::npos) << ini;
    EXPECT_FALSE(PathExists(prefix + "/lib/quilo/QUILO.INI"));
    EXPECT_NE(first.out.find(kBox + " Ini file written\n"), std::string::npos) << first.out;
    EXPECT_NE(first.out.find("after-edit command for the mail reader:\n\n    " + dir + "/quilo\n"),
              std::string::npos)
        << first.out;
    // Not the default directory: MultiMail's editor line names it for quilo-edit.
    EXPECT_NE(first.out.find("    editor: QUILO_HOME='" + dir + "' quilo-edit\n    UseTaglines: No\n"
                             "    QuoteHead: -=> %f wrote to %t in %a <=-\n"),
              std::string::npos)
        << first.out;

    // The user's own tagline file, and a random-lines file of their own under a name in
    // another case; the second run cancels at the first question.
    WriteFileBytes(dir + "/QUILO.TAG", CrLfLines({"My own tagline"}));
    fs::remove(dir + "/SMILE.TXT");
    WriteFileBytes(dir + "/smile.txt", CrLfLines({"", "My own smile"}));
    RunResult second = Init({dir}, "N\n");
    ASSERT_EQ(second.exit_code, 0) << second.out << second.err;
    EXPECT_NE(second.out.find(kBox + " Setup cancelled\n"), std::string::npos) << second.out;
    EXPECT_EQ(ReadFileBytes(dir + "/QUILO.TAG"), CrLfLines({"My own tagline"}));
    EXPECT_EQ(ReadFileBytes(dir + "/smile.txt"), CrLfLines({"", "My own smile"}));
    EXPECT_EQ(ReadFileBytes(dir + "/QUILO.INI"), ini);
    EXPECT_EQ(LinkTarget(dir + "/quilo"), prefix + "/lib/quilo/quilo");
    // The cancelled run changed no setting, so the settings file was not written again.
    EXPECT_EQ(FilesBelow(dir),
              (std::vector<std::string>{"QUILO.INI", "QUILO.TAG", "quilo", "setup", "smile.txt"}));
}

TEST_F(QuiloInitTest, WithoutADirectoryMakesTheOneInTheHomeDirectory) {
    RunResult result = Init({}, "N\n");
    ASSERT_EQ(result.exit_code, 0) << result.out << result.err;
    const std::string dir = home + "/.local/share/quilo";
    EXPECT_EQ(LinkTarget(dir + "/quilo"), prefix + "/lib/quilo/quilo");
    EXPECT_NE(result.out.find("    editor: quilo-edit\n"), std::string::npos) << result.out;
    EXPECT_TRUE(PathExists(dir + "/QUILO.TAG"));
}

// A file the user put there under a program's name is theirs: it stays, and the run says so.
TEST_F(QuiloInitTest, KeepsAFileOfTheUsersUnderAProgramsName) {
    const std::string dir = home + "/quilo";
    MakeDirectory(dir);
    WriteFileBytes(dir + "/quilo", "#!/bin/sh\n");
    RunResult result = Init({dir}, "N\n");
    ASSERT_EQ(result.exit_code, 0) << result.out << result.err;
    EXPECT_EQ(ReadFileBytes(dir + "/quilo"), "#!/bin/sh\n");
    EXPECT_EQ(result.err, "quilo-init: " + dir + "/quilo is kept as it is (it is not the installed quilo)\n");
}


// The editor line that quilo-init prints is a shell command (MultiMail runs "EDITOR FILE"
// through the shell): run as printed, it hands quilo-edit the user's directory whatever the
// directory's name holds.
TEST_F(QuiloInitTest, TheEditorLineForMultiMailRunsInAShell) {
    const std::string stubs = root / "stubs";
    MakeDirectory(stubs);
    WriteFileBytes(stubs + "/quilo-edit", "#!/bin/sh\nprintf '%s' \"$QUILO_HOME\" > \"$1\"\n");
    fs::permissions(stubs + "/quilo-edit", fs::perms::owner_all);
    for (const std::string name : {"my quilo", "Jan's quilo", "a \"b\" $HOME `c`"}) {
        SCOPED_TRACE(name);
        const std::string dir = home + "/" + name;
        RunResult init = Init({dir}, "N\n");
        ASSERT_EQ(init.exit_code, 0) << init.out << init.err;
        const std::string label = "    editor: ";
        const std::size_t start = init.out.find(label);
        ASSERT_NE(start, std::string::npos) << init.out;
        const std::size_t end = init.out.find('\n', start);
        const std::string editor = init.out.substr(start + label.size(), end - start - label.size());

        ProgramRun mail_reader;
        mail_reader.args = {"-c", editor + " reply.txt"};
        mail_reader.cwd = home;
        mail_reader.env = {{"PATH", stubs + ":/usr/bin:/bin"}};
        RunResult edit = RunProgram("/bin/sh", mail_reader);
        ASSERT_EQ(edit.exit_code, 0) << editor << "\n" << edit.err;
        EXPECT_EQ(ReadFileBytes(home + "/reply.txt"), dir) << editor;
    }
}

}  // namespace
