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
        for (const char* page : {"drasko.1.gz", "quilo-edit.1.gz", "quilo-init.1.gz", "quilo.1.gz", "velmor.1.gz"})
            expected.push_back(std::string("share/man/man1/") + page);
    }
    for (const char* program : {"drasko", "quilo", "quilo-edit", "quilo-init", "setup", "velmor"})
        expected.push_back(std::string("share/bash-completion/completions/") + program);
    expected.push_back("share/zsh/vendor-completions/_quilo");
    expected.push_back("share/doc/quilo/changelog.gz");
    expected.push_back("share/doc/quilo/copyright");
    expected.push_back("share/quilo/QUILO.TAG");
    expected.push_back("share/quilo/SMILE.TXT");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(FilesBelow(prefix.path), expected);

    // The tools on PATH are links into the program directory, not copies of their own.
    for (const char* tool : {"drasko", "velmor"}) {
        SCOPED_TRACE(tool);
        const std::string link = prefix / (std::string("bin/") + tool);
        ASSERT_TRUE(fs::is_symlink(link));
        EXPECT_EQ(fs::read_symlink(link).string(), std::string("../lib/quilo/") + tool);
        EXPECT_TRUE(fs::equivalent(link, prefix / (std::string("lib/quilo/") + tool)));
    }
    for (const char* program : {"bin/quilo-edit", "lib/quilo/drasko", "lib/quilo/quilo", "lib/quilo/setup",
                                "lib/quilo/velmor"}) {
        SCOPED_TRACE(program);
        EXPECT_TRUE(Executable(prefix / program));
        EXPECT_FALSE(HasSymbolTable(prefix / program));
    }
    EXPECT_TRUE(Executable(prefix / "bin/quilo-init"));
    for (const char* sample : {"QUILO.TAG", "SMILE.TXT"}) {
        EXPECT_EQ(ReadFileBytes(prefix / "share/quilo/" + sample),
                  ReadFileBytes(std::string(QUILO_SOURCE_DIR "/sample/program/") + sample));
    }
    // Man pages and the changelog are compressed as gzip makes them without a name or a time.
    for (const char* compressed : {"share/doc/quilo/changelog.gz", "share/man/man1/velmor.1.gz"}) {
        if (!QUILO_MAN_PAGES_BUILT && std::string(compressed).find("man1") != std::string::npos) continue;
        const std::string bytes = ReadFileBytes(prefix / compressed);
        ASSERT_GE(bytes.size(), 10u) << compressed;
        EXPECT_EQ(bytes.substr(0, 2), "\x1f\x8b") << compressed;
        EXPECT_EQ(bytes.substr(4, 4), std::string(4, '\0')) << compressed << ": no time stamp";
        EXPECT_EQ(bytes[3] & 0x08, 0) << compressed << ": no name";
    }
    EXPECT_NE(ReadFileBytes(prefix / "share/doc/quilo/copyright").find("License: Expat\n"), std::string::npos);
    // The tools on PATH run as they are.
    ProgramRun version;
    version.args = {"--version"};
    RunResult velmor = RunProgram(prefix / "bin/velmor", version);
    EXPECT_EQ(velmor.exit_code, 0);
    EXPECT_EQ(velmor.out, "velmor (quilo) 1.12\n");
}

// bash completes each program's options, the keyword file of drasko, and after "--" the
// names that begin with "-".
TEST(Install, BashCompletesTheOptionsAndTheFiles) {
    TempDir prefix;
    Install(prefix.path);
    TempDir work;
    for (const char* name : {"keys.cfg", "OTHER.CFG", "a.tag", "-dash.tag"}) WriteFileBytes(work / name, "");
    struct Case {
        std::string words;  // the command line so far; the last word is the one completed
        std::string expected;
    };
    const Case cases[] = {
        {"velmor --v", "--version\n"},
        {"quilo -", "--help\n--version\n-d\n-h\n"},
        {"setup 7", "74185296374\n"},
        {"drasko ''", "OTHER.CFG\nkeys.cfg\n"},
        {"drasko keys.cfg a", "a.tag\n"},
        {"velmor -- -", "-dash.tag\n"},
        {"quilo-edit --h", "--help\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words);
        const std::string program = c.words.substr(0, c.words.find(' '));
        ProgramRun run;
        run.cwd = work.path;
        run.args = {"--norc", "-c",
                    "source '" + prefix.path + "/share/bash-completion/completions/" + program + "'; COMP_WORDS=(" +
                        c.words + "); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); _quilo_programs; "
                        "printf '%s\\n' \"${COMPREPLY[@]}\" | LC_ALL=C sort"};
        RunResult result = RunProgram("/bin/bash", run);
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(result.out, c.expected);
    }
}

// Every page tells the options, the environment, the files and the exit status, each under
// the heading man readers look for.
TEST(Install, ManPagesHaveTheSectionsOfACommandsPage) {
    for (const char* page : {"quilo", "velmor", "drasko", "quilo-init", "quilo-edit"}) {
        SCOPED_TRACE(page);
        const std::string source = ReadFileBytes(std::string(QUILO_SOURCE_DIR "/man/") + page + ".1.scd");
        for (const char* heading : {"# SYNOPSIS", "# OPTIONS", "# ENVIRONMENT", "# FILES", "# EXIT STATUS"})
            EXPECT_NE(source.find(std::string("\n") + heading + "\n"), std::string::npos) << heading;
        EXPECT_NE(source.find("*-h*, *--help*"), std::string::npos);
        EXPECT_NE(source.find(std::string("*") + page + " (quilo) 1.12*"),
                  std::string::npos);
    }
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

    RunResult Init(const std::vector<std::string>& args, const std::string& answers,
                   const std::vector<std::pair<std::string, std::string>>& environment = {}) {
        ProgramRun run;
        run.args = args;
        run.input = answers;
        run.cwd = home;
        run.env = {{"HOME", home}};
        run.unset_env = {"QUILO_HOME", "XDG_DATA_HOME"};
        for (const auto& variable : environment) run.env.push_back(variable);
        return RunProgram(prefix + "/bin/quilo-init", run);
    }

    // quilo-edit on a reply that an editor script writes ("Hello."), Enter picking the first
    // tagline; the reply is left in home/reply.txt.
    RunResult Reply(const std::vector<std::pair<std::string, std::string>>& environment = {}) {
        const std::string editor = root / "editor";
        WriteFileBytes(editor, "#!/bin/sh\necho Hello. > \"$1\"\n");
        fs::permissions(editor, fs::perms::owner_all);
        ProgramRun run;
        run.args = {home + "/reply.txt"};
        run.input = "\r";
        run.env = {{"HOME", home}, {"QUILO_EDITOR", editor}};
        run.unset_env = {"QUILO_HOME", "XDG_DATA_HOME", "VISUAL", "EDITOR"};
        for (const auto& variable : environment) run.env.push_back(variable);
        return RunProgram(prefix + "/bin/quilo-edit", run);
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
    RunResult first = Init({dir}, "termail\n" + FirstAnswers(mail));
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
    EXPECT_NE(first.out.find("The after-edit command for TerMail:\n\n    " + dir + "/quilo\n"), std::string::npos)
        << first.out;

    // The user's own tagline file, and a random-lines file of their own under a name in
    // another case; the second run cancels at the first question.
    WriteFileBytes(dir + "/QUILO.TAG", CrLfLines({"My own tagline"}));
    fs::remove(dir + "/SMILE.TXT");
    WriteFileBytes(dir + "/smile.txt", CrLfLines({"", "My own smile"}));
    RunResult second = Init({dir}, "termail\nN\n");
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
    RunResult result = Init({}, "multimail\nN\n");
    ASSERT_EQ(result.exit_code, 0) << result.out << result.err;
    const std::string dir = home + "/.local/share/quilo";
    EXPECT_EQ(LinkTarget(dir + "/quilo"), prefix + "/lib/quilo/quilo");
    EXPECT_NE(result.out.find("    editor: quilo-edit\n"), std::string::npos) << result.out;
    EXPECT_TRUE(PathExists(dir + "/QUILO.TAG"));
}

// XDG_DATA_HOME, when it is an absolute path, holds the default directory, and quilo-edit
// finds it there by the same rule; a relative one counts for nothing.
TEST_F(QuiloInitTest, TheDefaultDirectoryIsInXdgDataHome) {
    WriteFileBytes(home + "/.mmailrc", "UserName: Piet Jansen\n");
    const std::string data = root / "data";
    RunResult init = Init({}, "NTilburg\nNThe Netherlands\nN", {{"XDG_DATA_HOME", data}});
    ASSERT_EQ(init.exit_code, 0) << init.out << init.err;
    EXPECT_EQ(LinkTarget(data + "/quilo/quilo"), prefix + "/lib/quilo/quilo");
    EXPECT_FALSE(PathExists(home + "/.local"));
    // The default directory needs no QUILO_HOME in the reader's line.
    EXPECT_NE(init.out.find("    editor: quilo-edit\n"), std::string::npos) << init.out;

    RunResult edit = Reply({{"XDG_DATA_HOME", data}});
    ASSERT_EQ(edit.exit_code, 0) << edit.out << edit.err;
    EXPECT_EQ(ReadFileBytes(home + "/reply.txt").substr(0, 12), "Hello.\n\n.!. ");

    RunResult relative = Init({}, "N\n", {{"XDG_DATA_HOME", "data"}});
    ASSERT_EQ(relative.exit_code, 0) << relative.out << relative.err;
    EXPECT_TRUE(PathExists(home + "/.local/share/quilo/QUILO.TAG"));
    EXPECT_FALSE(PathExists(home + "/data"));
}

// The installed program directory is the system's: a run started from there keeps the
// settings in the user's own directory, or says that it is not made yet and ends; not one file
// is ever written beside the installed programs.
TEST_F(QuiloInitTest, ARunFromTheInstalledProgramDirectoryWorksInTheUsersOwn) {
    const std::string installed = prefix + "/lib/quilo/";
    const std::string own = home + "/.local/share/quilo/";
    ProgramRun run;
    run.cwd = home;
    run.env = {{"HOME", home}};
    run.unset_env = {"QUILO_HOME", "XDG_DATA_HOME"};
    for (const char* program : {"setup", "quilo"}) {
        SCOPED_TRACE(program);
        RunResult refused = RunProgram(installed + program, run);
        EXPECT_EQ(refused.exit_code, 1);
        EXPECT_EQ(refused.out, "");
        EXPECT_EQ(refused.err, std::string(program) + ": " + installed +
                                   " is the installed program directory: the settings are kept in your own, " + own +
                                   ", which is not there: quilo-init makes it\n");
    }
    ASSERT_EQ(Init({}, "multimail\nN\n").exit_code, 0);
    WriteFileBytes(own + "QUILO.INI", CrLfLines({"[Settings]", "TermailPath=" + mail + "/"}));
    run.args = {"74185296374"};
    RunResult update = RunProgram(installed + "setup", run);
    EXPECT_EQ(update.exit_code, 0) << update.out << update.err;
    // The update took TM.CFG in: its fingerprint is stored.
    EXPECT_NE(ReadFileBytes(own + "QUILO.INI").find("\r\nTerMailCRC="), std::string::npos) << ReadFileBytes(own + "QUILO.INI");
    EXPECT_EQ(FilesBelow(installed), (std::vector<std::string>{"drasko", "quilo", "setup", "velmor"}));
}

// A file the user put there under a program's name is theirs: it stays, and the run says so.
TEST_F(QuiloInitTest, KeepsAFileOfTheUsersUnderAProgramsName) {
    const std::string dir = home + "/quilo";
    MakeDirectory(dir);
    WriteFileBytes(dir + "/quilo", "#!/bin/sh\n");
    RunResult result = Init({dir}, "termail\nN\n");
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
        RunResult init = Init({dir}, "MultiMail\nN\n");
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

// A MultiMail user's first run, from nothing: quilo-init finds the reader by its .mmailrc,
// makes quilo-edit's mail reader directory and answers setup's directory question with it;
// every answer typed is stored, and the first reply through quilo-edit gets its tagline
// without another question.
TEST_F(QuiloInitTest, AMultiMailUsersFirstRunFinishes) {
    WriteFileBytes(home + "/.mmailrc", "UserName: Piet Jansen\n");
    RunResult init = Init({}, "NTilburg\nNThe Netherlands\nN");
    ASSERT_EQ(init.exit_code, 0) << init.out << init.err;
    const std::string dir = home + "/.local/share/quilo";
    EXPECT_EQ(init.out.find("(enter to exit): " + kBox + " Setup cancelled"), std::string::npos) << init.out;
    EXPECT_NE(init.out.find("Path to Termail: " + dir + "/host/ (the mail reader directory of quilo-edit)\n"),
              std::string::npos)
        << init.out;
    EXPECT_NE(init.out.find("For MultiMail, put these lines into your .mmailrc (quilo-init never changes it):\n\n"
                            "    editor: quilo-edit\n    UseTaglines: No\n    QuoteHead: -=> %f wrote to %t in %a <=-\n"),
              std::string::npos)
        << init.out;
    const std::string ini = ReadFileBytes(dir + "/QUILO.INI");
    for (const std::string& line : {"TermailPath=" + dir + "/host/", std::string("YourTown=Tilburg"),
                                    std::string("YourCountry=The Netherlands")})
        EXPECT_NE(ini.find("\r\n" + line + "\r\n"), std::string::npos) << line << "\n" << ini;

    RunResult edit = Reply();
    ASSERT_EQ(edit.exit_code, 0) << edit.out << edit.err;
    const std::string replied = ReadFileBytes(home + "/reply.txt");
    EXPECT_EQ(replied.substr(0, 12), "Hello.\n\n.!. ") << replied;
    EXPECT_NE(ReadFileBytes(dir + "/QUILO.INI").find("\r\nYourTown=Tilburg\r\n"), std::string::npos);
}

// A neomutt or mutt user, found by the configuration or asked for: the line for that
// reader's configuration, its editor written as a muttrc string that names the directory.
TEST_F(QuiloInitTest, AMuttOrNeomuttUsersFirstRunPrintsTheLineForTheirReader) {
    struct ReaderCase {
        const char* name;
        std::string configuration;  // made in the home directory; empty: none
        std::string answers;
        std::string dir;
        std::string lines;
    };
    const std::string odd = home + "/a \"b\" $HOME";
    for (const ReaderCase& c : std::vector<ReaderCase>{
             {"neomutt's directory", ".config/neomutt", "NTilburg\nNThe Netherlands\nN", "",
              "For neomutt, put this line into your .neomuttrc (quilo-init never changes it):\n\n"
              "    set editor=\"quilo-edit\"\n"},
             {"mutt asked for", "", "Mutt\nNTilburg\nNThe Netherlands\nN", odd,
              "For mutt, put this line into your .muttrc (quilo-init never changes it):\n\n"
              "    set editor=\"QUILO_HOME='" + home + "/a \\\"b\\\" \\$HOME' quilo-edit\"\n"}}) {
        SCOPED_TRACE(c.name);
        fs::remove_all(home);
        MakeDirectory(home);
        if (!c.configuration.empty()) fs::create_directories(home + "/" + c.configuration);
        RunResult init = Init(c.dir.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.dir}, c.answers);
        ASSERT_EQ(init.exit_code, 0) << init.out << init.err;
        EXPECT_NE(init.out.find(c.lines), std::string::npos) << init.out;
        EXPECT_NE(init.out.find(kBox + " Ini file written\n"), std::string::npos) << init.out;
        const std::string dir = c.dir.empty() ? home + "/.local/share/quilo" : c.dir;
        EXPECT_NE(ReadFileBytes(dir + "/QUILO.INI").find("\r\nTermailPath=" + dir + "/host/\r\n"), std::string::npos);
    }
}

// Cancelling, at quilo-init's question or at setup's, leaves the settings file as it was:
// none where there was none, the same bytes where there was one. Running out of answers is
// no cancel.
TEST_F(QuiloInitTest, ACancelledRunLeavesTheSettingsFileAsItWas) {
    const std::string dir = home + "/.local/share/quilo";
    RunResult at_question = Init({}, "\n");
    EXPECT_EQ(at_question.exit_code, 0) << at_question.err;
    EXPECT_NE(at_question.out.find("quilo-init: cancelled; nothing changed\n"), std::string::npos) << at_question.out;
    EXPECT_FALSE(PathExists(dir + "/QUILO.INI"));

    RunResult in_setup = Init({}, "neomutt\nN\n");
    EXPECT_EQ(in_setup.exit_code, 0) << in_setup.err;
    EXPECT_NE(in_setup.out.find(kBox + " Setup cancelled\n"), std::string::npos) << in_setup.out;
    EXPECT_FALSE(PathExists(dir + "/QUILO.INI"));

    const std::string kept = CrLfLines({"[Settings]", "YourTown=Tilburg"});
    WriteFileBytes(dir + "/QUILO.INI", kept);
    EXPECT_EQ(Init({}, "multimail\nN\n").exit_code, 0);
    EXPECT_EQ(ReadFileBytes(dir + "/QUILO.INI"), kept);

    RunResult out_of_answers = Init({}, "");
    EXPECT_EQ(out_of_answers.exit_code, 255);
    EXPECT_EQ(out_of_answers.err, "quilo-init: end of input before an answer\n");
}

}  // namespace
