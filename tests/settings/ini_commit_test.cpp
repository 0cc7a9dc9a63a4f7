// The commit: byte-exact round trips, the .BAK rotation, and every way it must fail without
// touching the old file.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/settings/ini_fixture.h"
#include "tests/support/scoped_mode.h"

namespace {

// A settings file as SETUP and QUILO leave it, all six sections.
const std::string kRealisticIni = CrLfLines({
    "[Settings]",
    "Rev=23",
    "RevBar=7",
    "RevHigh=27",
    "Marker=.!.",
    "TermailPath=/HOME/USER/TERMAIL/",
    "TerMailCRC=-12345",
    "MaxTagLines=2000",
    "YourTown=Tilburg",
    "YourCountry=The Netherlands",
    "HomePage=http://www.example.nl/~user",
    "Def=QUILO 1.12",
    "RandomFile=/OPT/QUILO/SMILE.TXT",
    "Tearline=TRUE",
    "LearnMode=TRUE",
    "AllowLongTaglines=FALSE",
    "MsgScan=TRUE",
    "AddToTearline=Have a nice {DAY}, {FIRSTNAME}!",
    "TagWrap=75",
    "DefTearLine=___",
    "",
    "[SpecialDays]",
    "Xmas=Merry Xmas to {FIRSTNAME}!",
    "NewYear=Happy {YEAR}, {FIRSTNAME}!",
    "Easter=Did you find any eggs, {FIRSTNAME}?",
    "",
    "[User_1]",
    "Name=Jan de Vries",
    "Address=2:280/1234",
    "Email=jan@example.nl",
    "",
    "[Echo]",
    "DUTCH.GENERAL=FUN.TAG",
    "GARDEN_NL=GARDEN.TAG",
    "NETMAIL=NO",
    "",
    "[Group]",
    "FIDONET=FIDO.TAG",
    "LOCAL=QUILO.TAG",
    "",
    "[Zones]",
    "1=Usa",
    "2=Europe",
    "3=Australia",
    "4=Latin America",
    "5=Africa",
    "6=Asia",
    "77=LifeNet",
    "115=PascalNet",
});

using IniCommitTest = IniFileTest;

TEST_F(IniCommitTest, RealisticFileRoundTripsByteForByte) {
    WriteIni(kRealisticIni);
    EXPECT_EQ(Read("zones", "115").Str(), "PascalNet");
    EXPECT_EQ(Commit(), 0);
    EXPECT_EQ(ReadIni(), kRealisticIni);
}

TEST_F(IniCommitTest, BackupRotatesOverTwoCommits) {
    WriteIni("[S]\r\nA=0\r\n");
    Write("S", "A", "1");
    EXPECT_EQ(Commit(), 0);
    EXPECT_EQ(ReadIni(), "[S]\r\nA=1\r\n");
    EXPECT_EQ(ReadFileBytes(Bak()), "[S]\r\nA=0\r\n");
    Write("S", "A", "2");
    EXPECT_EQ(Commit(), 0);
    EXPECT_EQ(ReadIni(), "[S]\r\nA=2\r\n");
    EXPECT_EQ(ReadFileBytes(Bak()), "[S]\r\nA=1\r\n");
    // A commit that would not change the file leaves it and its backup be.
    EXPECT_EQ(Commit(), 0) << "a commit without a change";
    EXPECT_EQ(ReadIni(), "[S]\r\nA=2\r\n");
    EXPECT_EQ(ReadFileBytes(Bak()), "[S]\r\nA=1\r\n");
    EXPECT_EQ(TemporaryFiles(), std::vector<std::string>{});
}

TEST_F(IniCommitTest, FirstCommitCreatesTheFileAndDropsAStaleBackup) {
    WriteFileBytes(Bak(), "stale");
    Write("S", "A", "1");
    EXPECT_EQ(Commit(), 0);
    EXPECT_EQ(ReadIni(), "[S]\r\nA=1\r\n");
    EXPECT_FALSE(PathExists(Bak()));
}

TEST_F(IniCommitTest, ExtensionOfTheNameGivenIsReplaced) {
    WriteIniString(store, Text(directory.path + "/quilo.xyz"), "S", "A", "1");
    EXPECT_EQ(WriteIniString(store, Text(directory.path + "/quilo.xyz"), "NILL", "NILL", "NILL"), 0);
    EXPECT_EQ(ListDirectory(directory.path), std::vector<std::string>{"QUILO.INI"});
}

TEST_F(IniCommitTest, LongLinesAndLongFilesSurviveWhole) {
    std::string bytes = "[S]\r\n" + std::string(400, 'L') + "\r\nA=" + std::string(300, 'v') + "\r\n";
    for (int i = 0; i < 17000; ++i) bytes += "K" + std::to_string(i) + "=" + std::to_string(i) + "\r\n";
    WriteIni(bytes);
    EXPECT_EQ(Read("S", "K16999").Str(), "16999");
    EXPECT_EQ(Commit(), 0);
    EXPECT_EQ(ReadIni(), bytes);
}

// The settings file keeps the line ends it had, as every file a program rewrites: one made
// with a Linux editor stays LF. A file of mixed line ends, or a new one, gets CR LF.
TEST_F(IniCommitTest, TheFileKeepsItsLineEnds) {
    struct Case {
        const char* name;
        std::string before;
        std::string after;  // once A is set to 2 and B added to a new section
    };
    const Case cases[] = {
        {"LF", "[S]\nA=1\n\n[U]\nC=3\n", "[S]\nA=2\n\n[U]\nC=3\n\n[T]\nB=1\n"},
        {"CR", "[S]\rA=1\r\r[U]\rC=3\r", "[S]\rA=2\r\r[U]\rC=3\r\r[T]\rB=1\r"},
        {"CR LF", "[S]\r\nA=1\r\n", "[S]\r\nA=2\r\n\r\n[T]\r\nB=1\r\n"},
        {"mixed", "[S]\nA=1\r\n", "[S]\r\nA=2\r\n\r\n[T]\r\nB=1\r\n"},
        {"LF without a last line end", "[S]\nA=1", "[S]\nA=2\n\n[T]\nB=1\n"},
    };
    for (const Case& c : cases) {
        ReleaseIniCache(store);
        WriteIni(c.before);
        Write("S", "A", "2");
        Write("T", "B", "1");
        ASSERT_EQ(Commit(), 0) << c.name;
        EXPECT_EQ(ReadIni(), c.after) << c.name;
    }
    ReleaseIniCache(store);
    std::filesystem::remove(Ini());
    Write("S", "A", "1");
    ASSERT_EQ(Commit(), 0);
    EXPECT_EQ(ReadIni(), "[S]\r\nA=1\r\n") << "a new file";
}

// What a file holds behind an end mark is not read, but a commit keeps it as it stood; a run
// of marks at the end is padding and goes.
TEST_F(IniCommitTest, BytesBehindAnEndMarkStayAsTheyWere) {
    struct Case {
        const char* name;
        std::string before;
        std::string after;  // once A is set to 2
    };
    const std::string behind = std::string("\x1A[T]\r\nB=2\n\0\xFF", 13) + std::string(9000, 'x');
    const Case cases[] = {
        {"entries behind the mark", "[S]\r\nA=1\r\n" + behind, "[S]\r\nA=2\r\n" + behind},
        {"a mark inside a line", "[S]\nA=1\x1A" "junk\n", "[S]\nA=2\n\x1A" "junk\n"},
        {"nothing before the mark", "\x1A[S]\r\nA=1\r\n", "[S]\r\nA=2\r\n\x1A[S]\r\nA=1\r\n"},
        {"marks as padding", "[S]\r\nA=1\r\n\x1A\x1A\x1A", "[S]\r\nA=2\r\n"},
    };
    for (const Case& c : cases) {
        ReleaseIniCache(store);
        WriteIni(c.before);
        Write("S", "A", "2");
        ASSERT_EQ(Commit(), 0) << c.name;
        EXPECT_EQ(ReadIni(), c.after) << c.name;
        EXPECT_EQ(ReadFileBytes(Bak()), c.before) << c.name;
        // The next run finds the same, and keeps it again.
        ReleaseIniCache(store);
        EXPECT_EQ(Read("T", "B").Str(), "<none>") << c.name;
        ASSERT_EQ(Commit(), 0) << c.name;
        EXPECT_EQ(ReadIni(), c.after) << c.name;
    }
}

TEST_F(IniCommitTest, ReadOnlyDirectoryFailsAndKeepsTheOldFile) {
    WriteIni("[S]\r\nA=0\r\n");
    Write("S", "A", "1");
    ScopedMode read_only(directory.path, 0500);
    if (!read_only.Bites()) GTEST_SKIP() << "permission bits do not stop this user";
    EXPECT_EQ(Commit(), -1);
    read_only.Restore();
    EXPECT_EQ(ReadIni(), "[S]\r\nA=0\r\n");
    EXPECT_FALSE(PathExists(Bak()));
}

// The same failure for every user: a directory under every name the temporary file may take.
// Names that another user could make ahead of the run, as the temporary names of older
// versions were, do not stop the commit: its temporary name cannot be guessed.
TEST_F(IniCommitTest, TemporaryNamesTakenAheadDoNotStopTheCommit) {
    WriteIni("[S]\r\nA=0\r\n");
    for (int attempt = 0; attempt < 100; ++attempt)
        MakeDirectory(directory / (".quilo-" + std::to_string(getpid()) + "-" + std::to_string(attempt) + ".tmp"));
    Write("S", "A", "1");
    EXPECT_EQ(Commit(), 0);
    EXPECT_EQ(ReadIni(), "[S]\r\nA=1\r\n");
}

TEST_F(IniCommitTest, BackupThatCannotBeDeletedStopsTheCommit) {
    WriteIni("[S]\r\nA=0\r\n");
    MakeDirectory(Bak());
    Write("S", "A", "1");
    EXPECT_EQ(Commit(), -1);
    EXPECT_EQ(ReadIni(), "[S]\r\nA=0\r\n");
}

// A settings file that exists but cannot be read is never replaced: not by a commit, not by
// changes made meanwhile. A directory of that name cannot be read by any user.
TEST_F(IniCommitTest, UnreadableFileIsNeverOverwritten) {
    MakeDirectory(Ini());
    WriteFileBytes(Ini() + "/inside", "x");
    EXPECT_EQ(Read("S", "A", "dflt").Str(), "dflt");
    EXPECT_EQ(Write("S", "A", "1"), -1);
    EXPECT_EQ(Commit(), -1);
    EXPECT_TRUE(std::filesystem::is_directory(Ini()));
    EXPECT_EQ(TemporaryFiles(), std::vector<std::string>{});
    EXPECT_FALSE(PathExists(Bak()));
}

TEST_F(IniCommitTest, FileWithoutReadPermissionIsNeverOverwritten) {
    WriteIni("[S]\r\nA=0\r\n");
    ScopedMode unreadable(Ini(), 0);
    if (!unreadable.Bites()) GTEST_SKIP() << "permission bits do not stop this user";
    Write("S", "A", "1");
    EXPECT_EQ(Commit(), -1);
    unreadable.Restore();
    EXPECT_EQ(ReadIni(), "[S]\r\nA=0\r\n");
}

}  // namespace

namespace {

// A settings file that is a symbolic link, as a user keeps it elsewhere: the file it names
// gets the new text, the link stays, and the backup is a file of its own.
TEST_F(IniCommitTest, ASettingsFileThatIsALinkIsWrittenThroughIt) {
    MakeDirectory(directory / "kept");
    WriteFileBytes(directory / "kept/settings.ini", "[S]\r\nA=0\r\n");
    ASSERT_EQ(symlink("kept/settings.ini", Ini().c_str()), 0);
    Write("S", "A", "1");
    EXPECT_EQ(Commit(), 0);
    EXPECT_TRUE(std::filesystem::is_symlink(Ini()));
    EXPECT_EQ(ReadFileBytes(directory / "kept/settings.ini"), "[S]\r\nA=1\r\n");
    EXPECT_EQ(ReadFileBytes(Bak()), "[S]\r\nA=0\r\n");
    EXPECT_FALSE(std::filesystem::is_symlink(Bak()));
    EXPECT_EQ(TemporaryFiles(), std::vector<std::string>{});
    EXPECT_EQ(RunTemporaryFiles(directory / "kept"), std::vector<std::string>{});
}

// The new file takes the old one's permissions (a file of addresses kept from other users
// stays so); a read-only one is replaced, as a rename over it would under DOS, and is
// writable afterwards.
TEST_F(IniCommitTest, TheNewFileKeepsThePermissionsOfTheOld) {
    struct Case {
        mode_t before;
        mode_t after;
    };
    for (const Case& c : {Case{0600, 0600}, Case{0640, 0640}, Case{0444, 0644}}) {
        ReleaseIniCache(store);
        WriteIni("[S]\r\nA=0\r\n");
        ASSERT_EQ(chmod(Ini().c_str(), c.before), 0);
        Write("S", "A", "1");
        EXPECT_EQ(Commit(), 0) << std::oct << c.before;
        struct stat info {};
        ASSERT_EQ(stat(Ini().c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, c.after) << std::oct << c.before;
        EXPECT_EQ(ReadIni(), "[S]\r\nA=1\r\n") << std::oct << c.before;
        chmod(Ini().c_str(), 0644);
    }
}

}  // namespace
