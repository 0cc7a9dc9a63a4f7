// What the pop-up writes into the message: the rewrite with macros and markers, the tagline
// behind the marker, split or wrapped, and the tearline.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "tests/popup/popup_fixture.h"

namespace {

struct AppendCase {
    const char* name;
    std::string tagline;
    std::vector<std::string> settings;
    std::vector<std::string> expected_lines;  // behind ".!. "
};

class AppendTest : public PopupTest, public ::testing::WithParamInterface<AppendCase> {};

std::string Words(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += (i % 2 == 0 ? "abcd " : "efgh ");
    return text;
}

TEST_P(AppendTest, TheTaglineLinesAreExact) {
    const AppendCase& c = GetParam();
    WriteTaglines("QUILO.TAG", {c.tagline});
    std::vector<std::string> settings{"AddToTearline=tear", "Tearline=FALSE", "MsgScan=FALSE"};
    settings.insert(settings.end(), c.settings.begin(), c.settings.end());
    WriteIni(settings);
    ASSERT_EQ(Run(Key::kEnter).exit_code, 0);
    EXPECT_EQ(Message(), CrLfLines({"Hello Piet,", "", "the body.", "Jan"}) +
                             Appended(c.expected_lines, ""));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AppendTest,
    ::testing::Values(
        // 30 words of 5 characters: a line breaks after a blank and keeps it.
        AppendCase{"WrapAt75KeepsTheBlank", Words(30).substr(0, 149), {},
                   {Words(15), Words(30).substr(75, 74)}},
        AppendCase{"SplitAtN", "one/ntwo/Nthree", {}, {"one", "two", "three"}},
        AppendCase{"NAtTheStartGivesAnEmptyFirstLine", "/Nsecond", {}, {"", "second"}},
        AppendCase{"NAtTheEndGivesNoExtraLine", "only/N", {}, {"only"}},
        AppendCase{"NeverWrappedWithN", std::string(100, 'x') + "/Ny", {},
                   {std::string(100, 'x'), "y"}},
        AppendCase{"RotEncryptsThePartOnly", "/rHello", {}, {"Uryyb"}},
        AppendCase{"HighInLowerCase", "/hAbc", {}, {"\x92\xE1\x87"}},
        AppendCase{"RotWithHigh", "/R/HAn", {}, {"\x92\x14"}},
        AppendCase{"HighKeepsWhatIsNoLetter", "/hAb c.1", {}, {"\x92\xE1 \x87.1"}},
        AppendCase{"TagWrapOutOfRangeWrapsAt75", Words(20), {"TagWrap=0"},
                   {Words(15), Words(20).substr(75)}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PopupTest, AMarkerOfFiveCharactersIsCutToThree) {
    WriteTaglines("QUILO.TAG", {"tag"});
    WriteIni({"Tearline=FALSE", "MsgScan=FALSE", "Marker=*****"});
    ASSERT_EQ(Run(Key::kEnter).exit_code, 0);
    EXPECT_EQ(Message(), CrLfLines({"Hello Piet,", "", "the body.", "Jan"}) + "\r\n*** tag\r\n");
}

TEST_F(PopupTest, TheTearlineTakesTheFirst60CharactersOfTheExpandedText) {
    WriteIni({"AddToTearline={SUBJECT} " + std::string(80, 'y'), "MsgScan=FALSE"});
    ASSERT_EQ(Run(Key::kEnter).exit_code, 0);
    std::string tear = ("Taglines " + std::string(80, 'y')).substr(0, 60);
    EXPECT_EQ(Message(), CrLfLines({"Hello Piet,", "", "the body.", "Jan"}) +
                             Appended({"First tagline"}, tear));
}

TEST_F(PopupTest, AnEndOfFileMarkNearTheEndIsOverwritten) {
    WriteMessage("Body\r\n\x1a");
    WriteIni({"Tearline=FALSE", "MsgScan=FALSE"});
    ASSERT_EQ(Run(Key::kEnter).exit_code, 0);
    EXPECT_EQ(Message(), "Body\r\n" + Appended({"First tagline"}, ""));
}

TEST_F(PopupTest, ALastLineWithoutLineEndIsEnded) {
    WriteMessage("Body");
    WriteIni({"Tearline=FALSE", "MsgScan=FALSE"});
    ASSERT_EQ(Run(Key::kEnter).exit_code, 0);
    EXPECT_EQ(Message(), "Body\r\n.!. First tagline\r\n");
}

TEST_F(PopupTest, MsgScanOffLeavesTheBodyAndMakesNoBackup) {
    std::string body = CrLfLines({"{FIRSTNAME} /R stays", std::string(300, 'z')});
    WriteMessage(body);
    WriteIni({"Tearline=FALSE", "MsgScan=FALSE"});
    ASSERT_EQ(Run(Key::kEnter).exit_code, 0);
    EXPECT_EQ(Message(), body + Appended({"First tagline"}, ""));
    EXPECT_FALSE(PathExists(termail + "MSG00001.QLK"));
}

// A line that a text cannot hold, as read or once its macros are expanded, is written as it
// stands: nothing of the message is cut away.
TEST_F(PopupTest, TheRewriteExpandsMacrosAppliesMarkersAndKeepsLongLinesWhole) {
    const std::string long_line = std::string(300, 'z') + " {FIRSTNAME} /R";
    const std::string grows = std::string(250, 'g') + "{FIRSTNAME}";   // 261 once expanded
    const std::string fits = std::string(240, 'f') + "{FIRSTNAME}";    // 251 once expanded
    std::string original = CrLfLines({"Dear {firstname},", "secret /r line", "plain", long_line, grows, fits});
    WriteMessage(original);
    WriteIni({"Tearline=FALSE", "MsgScan=TRUE"});
    ASSERT_EQ(Run(Key::kEnter).exit_code, 0);
    EXPECT_EQ(Message(), CrLfLines({"Dear Piet,", "frperg  yvar", "plain", long_line, grows,
                                    std::string(240, 'f') + "Piet"}) +
                             Appended({"First tagline"}, ""));
    EXPECT_EQ(ReadFileBytes(termail + "MSG00001.QLK"), original);
}

// A line of the full 255 characters is one a text holds: its macro and its marker apply.
// One character more, and it is written as it stands.
TEST_F(PopupTest, ALineOfExactly255CharactersIsRewrittenAndOneOf256IsNot) {
    struct Case {
        std::string line;
        std::string written;
    };
    // 255, 256, 255 and 256 characters.
    const Case cases[] = {
        {std::string(244, 'f') + "{FIRSTNAME}", std::string(244, 'f') + "Piet"},
        {std::string(245, 'f') + "{FIRSTNAME}", std::string(245, 'f') + "{FIRSTNAME}"},
        {std::string(252, 'a') + " /R", std::string(252, 'n') + " "},
        {std::string(253, 'a') + " /R", std::string(253, 'a') + " /R"},
    };
    for (const Case& c : cases) {
        WriteMessage(CrLfLines({"Hello", c.line}));
        WriteIni({"Tearline=FALSE", "MsgScan=TRUE"});
        ASSERT_EQ(Run(Key::kEnter).exit_code, 0);
        EXPECT_EQ(Message(), CrLfLines({"Hello", c.written}) + Appended({"First tagline"}, "")) << c.line.size();
    }
}

// A full disk that stops the rewrite is said on the console, below the banner; the tagline
// goes to the message as it was, as without the rewrite. A work file that cannot be made in
// the directory for other reasons leaves the message as it is without a word, as before.
TEST_F(PopupTest, ARewriteStoppedByAFullDiskIsSaid) {
    const std::string original = CrLfLines({"Dear {FIRSTNAME},", "Body"});
    const std::string banner = "\xE2\x96\xA0 QUILO 1.12\n";
    const std::string warning = "\xE2\x96\xA0 Warning: message not rewritten: " + message + ": write fault (disk full?)\n";
    struct Case {
        const char* name;
        std::string fault;
        std::string body;  // the message before the tagline
        std::string out;
    };
    const std::string long_body = CrLfLines({"Dear {FIRSTNAME},", std::string(20000, 'b')});
    const Case cases[] = {
        // The message's lines fill the work file's buffer: the first write is the rewrite's.
        {"while the body is written", "write:1:101", long_body, banner + warning},
        // A short message: the first write is the work file's close, after the tagline.
        {"while the tagline is written", "write:1:101", original, banner + warning},
        {"when the work file is made", "create:2:101", original, banner + warning},
        {"no room for a file in the directory", "create:2:5", original, banner},
    };
    WriteIni({"AddToTearline=tear", "MsgScan=TRUE"});
    for (const Case& c : cases) {
        WriteMessage(c.body);
        RunResult result = Run(Key::kEnter, {}, {{"QUILO_FAULT", c.fault}});
        EXPECT_EQ(result.exit_code, 0) << c.name;
        EXPECT_EQ(result.out, c.out) << c.name;
        EXPECT_EQ(Message(), c.body + Appended({"First tagline"}, "tear")) << c.name;
        EXPECT_EQ(RunTemporaryFiles(termail), std::vector<std::string>{}) << c.name;
    }
}

// An append that fails ends the run with the run-time error report: the message is as it
// was, and the run lets go of the message's lock, so that no lock file stays beside it.
TEST_F(PopupTest, AFailedAppendEndsWithTheRuntimeErrorAndLeavesNoLockBehind) {
    struct Case {
        const char* name;
        const char* msg_scan;
        std::string fault;
    };
    const Case cases[] = {
        {"without the rewrite", "MsgScan=FALSE", "write:1:101"},
        // The rewrite's work file fails first; the append that follows fails as well.
        {"after a rewrite that failed", "MsgScan=TRUE", "write:1:101,write:2:101"},
    };
    const std::string original = CrLfLines({"Dear {FIRSTNAME},", "Body"});
    for (const Case& c : cases) {
        WriteIni({"AddToTearline=tear", c.msg_scan});
        WriteMessage(original);
        RunResult result = Run(Key::kEnter, {}, {{"QUILO_FAULT", c.fault}});
        EXPECT_EQ(result.exit_code, 101) << c.name;
        EXPECT_NE(result.err.find("Runtime error 101\n"), std::string::npos) << c.name << ": " << result.err;
        EXPECT_EQ(Message(), original) << c.name;
        EXPECT_EQ(ListDirectory(termail), (std::vector<std::string>{"MSG00001.TXT", "MSGINFO.SYS"})) << c.name;
    }
}

TEST_F(PopupTest, AnOldBackupIsReplacedByTheNewOne) {
    WriteFileBytes(termail + "MSG00001.QLK", "old backup");
    WriteIni({"Tearline=FALSE", "MsgScan=TRUE"});
    ASSERT_EQ(Run(Key::kEnter).exit_code, 0);
    EXPECT_EQ(ReadFileBytes(termail + "MSG00001.QLK"),
              CrLfLines({"Hello Piet,", "", "the body.", "Jan"}));
}

// A message that is a symbolic link, as a mail reader may keep its messages elsewhere: the
// file it names gets the result, the link stays, and the backup beside the link holds the
// original.
TEST_F(PopupTest, AMessageThatIsALinkIsWrittenThroughIt) {
    const std::string original = CrLfLines({"Dear {firstname},", "Jan"});
    for (bool scan : {true, false}) {
        const std::string kept = root / (scan ? "kept-scan" : "kept-plain");
        MakeDirectory(kept);
        WriteFileBytes(kept + "/MSG.TXT", original);
        std::remove(message.c_str());
        std::remove((termail + "MSG00001.QLK").c_str());
        ASSERT_EQ(symlink((kept + "/MSG.TXT").c_str(), message.c_str()), 0);
        WriteIni({"Tearline=FALSE", scan ? "MsgScan=TRUE" : "MsgScan=FALSE"});
        ASSERT_EQ(Run(Key::kEnter).exit_code, 0) << scan;
        EXPECT_TRUE(std::filesystem::is_symlink(message)) << scan;
        const std::string body = scan ? CrLfLines({"Dear Piet,", "Jan"}) : original;
        EXPECT_EQ(ReadFileBytes(kept + "/MSG.TXT"), body + Appended({"First tagline"}, "")) << scan;
        if (scan) {
            EXPECT_EQ(ReadFileBytes(termail + "MSG00001.QLK"), original);
        }
        EXPECT_EQ(RunTemporaryFiles(kept), std::vector<std::string>{}) << scan;
    }
}

// What killed runs left beside the message and the settings file goes with the next run that
// writes there; the rewrite leaves no work file of its own behind.
TEST_F(PopupTest, WorkFilesOfKilledRunsAreRemovedAndNoneIsLeft) {
    pid_t ended = fork();
    if (ended == 0) _exit(0);
    waitpid(ended, nullptr, 0);
    const std::string leftover = ".quilo-" + std::to_string(ended) + "-0.tmp";
    WriteFileBytes(termail + leftover, "half a message");
    WriteFileBytes(program + leftover, "half a settings file");
    WriteIni({"Tearline=FALSE", "MsgScan=TRUE"});
    ASSERT_EQ(Run(Key::kEnter).exit_code, 0);
    EXPECT_EQ(Message(), CrLfLines({"Hello Piet,", "", "the body.", "Jan"}) + Appended({"First tagline"}, ""));
    EXPECT_EQ(RunTemporaryFiles(termail), std::vector<std::string>{});
    EXPECT_EQ(RunTemporaryFiles(program), std::vector<std::string>{});
    EXPECT_FALSE(PathExists(program + "QUILO.MSG"));
}

}  // namespace
