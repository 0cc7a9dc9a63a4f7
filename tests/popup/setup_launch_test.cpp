// When the mail reader's configuration changed, the pop-up offers to run the set-up program
// in update mode, waits for it and keeps what it wrote.
#include <sys/stat.h>
#include <utime.h>

#include "tests/popup/popup_fixture.h"

namespace {

const std::string kQuestion = "TM.CFG is changed. Run SETUP? (y/n) ";
const std::string kNotComplete = "SETUP not complete!!!!\n\nPress enter to continue...";

class SetupLaunchTest : public PopupTest {
protected:
    void SetUp() override {
        PopupTest::SetUp();
        WriteFileBytes(termail + "TM.CFG",
                       CrLfLines({"COLORS 31 30 23 112 7 15 14 79 112", "USER 1",
                                  "Name        Jan de Vries", "Address     2:280/1234", "x", "x",
                                  "x", "x", "x", "x", "x", "Email       jan@example.org",
                                  "DESC NET_DEV x FIDONET"}));
        // A fixed stamp gives a fixed fingerprint, which the stored one differs from.
        utimbuf stamp{1700000000, 1700000000};
        utime((termail + "TM.CFG").c_str(), &stamp);
        WriteIni({"AddToTearline=tear", "Tearline=FALSE", "MsgScan=FALSE", "TerMailCRC=12345"});
    }
    void WriteChild(const std::string& script) {
        WriteFileBytes(program + "setup", script);
        chmod((program + "setup").c_str(), 0755);
    }
};

TEST_F(SetupLaunchTest, YesRunsTheRealSetupInUpdateModeAndItsWritingSurvives) {
    CopyPrograms(program, {"setup"});
    RunResult result = Run("y" + Key::kEnter);
    ASSERT_EQ(result.exit_code, 0) << result.out;
    EXPECT_EQ(result.out.find(kNotComplete), std::string::npos) << result.out;
    EXPECT_EQ(result.out.find(kQuestion + "Y\n"), 0u) << result.out;
    EXPECT_NE(result.out.find("TM.CFG is changed. Updating QUILO.INI...\n"), std::string::npos)
        << result.out;
    std::string ini = ReadFileBytes(program + "QUILO.INI");
    // What the set-up program wrote: the identity, the zones, the colours.
    EXPECT_NE(ini.find("[User_1]\r\nName=Jan de Vries\r\n"), std::string::npos) << ini;
    EXPECT_NE(ini.find("[Zones]\r\n1=Usa\r\n"), std::string::npos) << ini;
    EXPECT_NE(ini.find("Rev=23\r\n"), std::string::npos) << ini;
    EXPECT_NE(ini.find("RevHigh=79\r\n"), std::string::npos) << ini;
    // And the pop-up's own save of its run, with the current fingerprint.
    EXPECT_EQ(ini.find("TerMailCRC=12345"), std::string::npos) << ini;
    EXPECT_NE(Message().find(".!. First tagline\r\n"), std::string::npos);
}

TEST_F(SetupLaunchTest, AChildThatEndsWithCodeOneIsReportedAndThePickerFollows) {
    WriteChild("#!/bin/sh\nexit 1\n");
    RunResult result = Run("y\n" + Key::kEnter);
    ASSERT_EQ(result.exit_code, 0) << result.out;
    EXPECT_NE(result.out.find(kQuestion + "Y\n" + kNotComplete), std::string::npos) << result.out;
    EXPECT_NE(Message().find(".!. First tagline\r\n"), std::string::npos);
}

TEST_F(SetupLaunchTest, AMissingSetupProgramIsReportedAsNotComplete) {
    RunResult result = Run("y\n" + Key::kEnter);
    ASSERT_EQ(result.exit_code, 0) << result.out;
    EXPECT_NE(result.out.find(kNotComplete), std::string::npos) << result.out;
}

TEST_F(SetupLaunchTest, OtherKeysAreEchoedAndNoOrJStartNothing) {
    WriteChild("#!/bin/sh\ntouch started\nexit 0\n");
    for (const char* answer : {"xn", "J"}) {
        RunResult result = Run(std::string(answer) + Key::kEnter);
        ASSERT_EQ(result.exit_code, 0) << result.out;
        std::string echoed = answer[0] == 'x' ? "XN\n" : "J\n";
        EXPECT_EQ(result.out.find(kQuestion + echoed), 0u) << result.out;
        EXPECT_FALSE(PathExists(root.path + "/started"));
        // The run stored the current fingerprint, so the next run would not ask: ask again.
        WriteIni({"AddToTearline=tear", "Tearline=FALSE", "MsgScan=FALSE", "TerMailCRC=12345"});
    }
}

TEST_F(SetupLaunchTest, AnUnchangedConfigurationAsksNothing) {
    WriteIni({"AddToTearline=tear", "TerMailCRC=0"});
    RunResult result = Run(Key::kEsc);
    EXPECT_EQ(result.out.find("Run SETUP"), std::string::npos) << result.out;
}

}  // namespace

// The set-up run may give the area another tagline file: the choice after it is made anew, so
// an area file refused before the run stands in the way of the new one no more.
TEST_F(SetupLaunchTest, TheAreaFileIsChosenAnewAfterTheSetupRun) {
    MakeDirectory(program + "BAD.TAG");  // no file: refused in a box
    WriteTaglines("GOOD.TAG", {"Good tagline"});
    WriteIni({"AddToTearline=tear", "Tearline=FALSE", "MsgScan=FALSE", "TerMailCRC=12345"},
             {{"[Echo]", "NET_DEV=BAD.TAG"}});
    const std::string rewritten = CrLfLines({"[Settings]", "TermailPath=" + termail, "Tearline=FALSE",
                                             "MsgScan=FALSE", "[Echo]", "NET_DEV=GOOD.TAG"});
    WriteFileBytes(root / "rewritten.ini", rewritten);
    WriteChild("#!/bin/sh\ncp '" + root / "rewritten.ini" + "' '" + program + "QUILO.INI'\nexit 0\n");
    // A key for the refusal's box, Yes to the set-up run, Enter in the picker.
    RunResult result = Run(" y" + Key::kEnter);
    ASSERT_EQ(result.exit_code, 0) << result.out;
    EXPECT_NE(Message().find(".!. Good tagline\r\n"), std::string::npos) << Message();
}
