// The pop-up's run from start to end: every way it ends, with its exit code and its text.
#include <filesystem>

#include "tests/popup/popup_fixture.h"

namespace {

const std::string kBanner = "\xE2\x96\xA0 QUILO 1.12\n";
// These must stay the same bytes as the message that SetUp writes, or the tests for an untouched
// message fail.
const std::string kOriginal = CrLfLines({"Hello Piet,", "", "the body.", "Jan"});

// The settings here do not mention MsgScan, so the backup checked below also shows that the
// rewrite is on by default.
TEST_F(PopupTest, EnterAppendsTheFirstTaglineAndTheTearlineThenPrintsTheBanner) {
    RunResult result = Run(Key::kEnter);
    EXPECT_EQ(result.exit_code, 0) << result.out;
    EXPECT_EQ(result.out, kBanner);
    EXPECT_EQ(Message(), kOriginal + Appended({"First tagline"}, "tear"));
    // The rewrite keeps the message as the mail reader wrote it as the backup.
    EXPECT_EQ(ReadFileBytes(termail + "MSG00001.QLK"), kOriginal);
    EXPECT_FALSE(PathExists(program + "QUILO.MSG"));
}

TEST_F(PopupTest, DownThenEnterAppendsTheSecondTagline) {
    RunResult result = Run(Key::kDown + Key::kEnter);
    EXPECT_EQ(result.exit_code, 0) << result.out;
    EXPECT_EQ(Message(), kOriginal + Appended({"Second tagline"}, "tear"));
}

TEST_F(PopupTest, EscLeavesTheMessageUntouchedButSavesTheSettings) {
    // MsgScan is switched on explicitly so that the missing backup can only come from Esc, not
    // from a rewrite that was off anyway.
    WriteIni({"AddToTearline=tear", "MsgScan=TRUE"});
    RunResult result = Run(Key::kEsc);
    EXPECT_EQ(result.exit_code, 0) << result.out;
    EXPECT_EQ(result.out, kBanner);
    EXPECT_EQ(Message(), kOriginal);
    EXPECT_FALSE(PathExists(termail + "MSG00001.QLK"));
    // The settings are saved in full at the end of the run.
    std::string ini = ReadFileBytes(program + "QUILO.INI");
    // WriteIni wrote neither of these keys, so finding them proves that the run saved settings of
    // its own.
    EXPECT_NE(ini.find("MaxTagLines=2000\r\n"), std::string::npos) << ini;
    EXPECT_NE(ini.find("TerMailCRC="), std::string::npos) << ini;
}

// A directory in the way of the backup makes the commit fail for any user. Only a run that
// saves its settings says so, on the line after the banner; an early end, with nothing of its
// own to save, stays as silent as ever. Nothing else changes.
TEST_F(PopupTest, SettingsThatCannotBeWrittenAreSaidBelowTheBanner) {
    struct Case {
        const char* name;
        std::vector<std::string> message_lines;
        std::string expected_out;  // {BAK} for the backup's path
    };
    const std::vector<Case> cases = {
        {"a run to its end", {"Text"},
         kBanner + "\xE2\x96\xA0 Warning: settings not saved: {BAK}: access denied\n"},
        {"an early end", {"Text", " * Origin: The Point (2:280/1234)"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteMessage(CrLfLines(c.message_lines));
        WriteIni({"AddToTearline=tear", "LearnMode=FALSE"});
        // The bytes are kept from before the run, as a failed save must leave the old file
        // complete and not half replaced.
        const std::string ini = ReadFileBytes(program + "QUILO.INI");
        MakeDirectory(program + "QUILO.BAK");
        // The file inside keeps the directory from being empty and shows afterwards that its
        // content was left alone.
        WriteFileBytes(program + "QUILO.BAK/inside", "kept");
        RunResult result = Run(Key::kEsc);
        // A failed save is a warning and does not change the exit code.
        EXPECT_EQ(result.exit_code, 0);
        std::string expected = c.expected_out;
        // The early end expects no output, so it has no mark to fill in. The 5 is the length of
        // "{BAK}".
        if (std::size_t at = expected.find("{BAK}"); at != std::string::npos)
            expected.replace(at, 5, program + "QUILO.BAK");
        EXPECT_EQ(result.out, expected);
        EXPECT_EQ(ReadFileBytes(program + "QUILO.INI"), ini);
        EXPECT_EQ(ReadFileBytes(program + "QUILO.BAK/inside"), "kept");
        EXPECT_EQ(RunTemporaryFiles(program), std::vector<std::string>{});
        // The directory has to go before the next case, which creates it anew and puts its own
        // file inside.
        std::filesystem::remove_all(program + "QUILO.BAK");
    }
}

struct EarlyEnd {
    const char* name;
    std::vector<std::string> message_lines;
    std::vector<std::vector<std::string>> sections;
};

class PopupEarlyEndTest : public PopupTest, public ::testing::WithParamInterface<EarlyEnd> {};

// Enter is supplied on purpose: if the run did reach the picker, that key would add a tagline and
// the comparison of the message would fail. An empty output also rules out the banner, which a
// full run prints.
TEST_P(PopupEarlyEndTest, EndsSilentlyWithCodeZeroAndTouchesNothing) {
    const EarlyEnd& c = GetParam();
    std::string original = CrLfLines(c.message_lines);
    WriteMessage(original);
    WriteIni({"AddToTearline=tear"}, c.sections);
    RunResult result = Run(Key::kEnter);
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(Message(), original);
    // Settings are not saved: no key of the section was added.
    EXPECT_EQ(ReadFileBytes(program + "QUILO.INI").find("MaxTagLines"), std::string::npos);
}

// The section cases rely on the default message info. NET_DEV is its area, and "no" counts in
// either letter case and with blanks around it. Its group is "FIDONET 1", but the entry is named
// FIDONET, so the part before the blank is what is looked up. The names given by the last argument
// must be plain letters and digits, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(
    Cases, PopupEarlyEndTest,
    ::testing::Values(
        EarlyEnd{"OriginLine", {"Text", " * Origin: The Point (2:280/1234)"}, {}},
        EarlyEnd{"OriginLineLowerCase", {"Text", "* or anything"}, {}},
        EarlyEnd{"EchoSaysNo", {"Text"}, {{"[Echo]", "NET_DEV= no "}}},
        EarlyEnd{"GroupSaysNo", {"Text"}, {{"[Group]", "FIDONET=No"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PopupTest, AnEmptyLineAfterTheOriginLineLetsTheRunGoOn) {
    WriteMessage(CrLfLines({"Text", " * Origin: x", ""}));
    RunResult result = Run(Key::kEsc);
    // An early end prints nothing, so the banner is the proof that the run went on.
    EXPECT_EQ(result.out, kBanner);
}

TEST_F(PopupTest, WrongMessageInfoFormatEndsWithCodeZeroAndItsLine) {
    MessageInfoFields fields;
    fields.format = "2";
    WriteMessageInfo(fields);
    RunResult result = Run(Key::kEnter);
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "\xE2\x96\xA0 Error: Wrong MsgInfo.Sys\n");
    EXPECT_EQ(Message(), kOriginal);
}

TEST_F(PopupTest, OnlyTheFirstCharacterOfTheFormatMarkCounts) {
    MessageInfoFields fields;
    // The accepted mark is "1", so "12" passes on its first character, while "2" in the test above
    // is refused.
    fields.format = "12";
    WriteMessageInfo(fields);
    EXPECT_EQ(Run(Key::kEsc).out, kBanner);
}

TEST_F(PopupTest, MissingDefaultTaglineFileIsFatal) {
    std::remove((program + "QUILO.TAG").c_str());
    RunResult result = Run(Key::kEnter);
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "Error #1  Can not find " + program + "QUILO.TAG. This must be available!!\n");
}

TEST_F(PopupTest, NoExpandedMemoryIsFatalBeforeMessageInfoIsLookedFor) {
    std::remove((termail + "MSGINFO.SYS").c_str());
    RunResult result = Run(Key::kEnter, {}, {{"QUILO_EMS", "0"}});
    EXPECT_EQ(result.exit_code, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err,
              "Error #2 No EMS installed. This program needs EMS, so install a memorymanager.\n");
}

TEST_F(PopupTest, MissingMessageInfoIsFatal) {
    std::remove((termail + "MSGINFO.SYS").c_str());
    RunResult result = Run(Key::kEnter);
    EXPECT_EQ(result.exit_code, 1);
    // The mail reader's directory is named in its real case.
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "Error #1  Can not find " + termail + "MSGINFO.SYS\n");
}

TEST_F(PopupTest, MissingMessageFileIsFatal) {
    std::remove(message.c_str());
    RunResult result = Run(Key::kEnter);
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "Error #1  Can not find " + message + "\n");
}

// The store needs 2000 times 256 bytes, 512,000 in all or 500 KB. The exit code is the same as
// when there is no expanded memory.
TEST_F(PopupTest, TooLittleExpandedMemoryForTheStoreShowsItsBoxAndEndsWithCodeTwo) {
    // 1 KB of expanded memory cannot hold 2000 slots of 256 bytes.
    RunResult result = Run("x", {}, {{"QUILO_EMS", "1"}});
    EXPECT_EQ(result.exit_code, 2);
    EXPECT_EQ(Message(), kOriginal);
}

TEST_F(PopupTest, DiagnosticScreensAppearForASlashAndALowerCaseD) {
    // The two line ends answer the two diagnostic screens and Esc then leaves the picker. With a
    // key too few the run would end for want of input.
    RunResult result = Run("\n\n" + Key::kEsc, {"/d"});
    EXPECT_EQ(result.exit_code, 0) << result.out;
    EXPECT_NE(result.out.find("\xE2\x96\xA0 Message settings: \n"), std::string::npos) << result.out;
    // The spelling is the program's own output and has to match it letter for letter.
    EXPECT_NE(result.out.find("Reciever   : Piet Jansen\n"), std::string::npos);
    // The fixture writes "FIDONET 1"; the screen shows the part before the blank.
    EXPECT_NE(result.out.find("Group      : FIDONET\n"), std::string::npos);
    EXPECT_NE(result.out.find("\xE2\x96\xA0 Ini settings: \n"), std::string::npos);
    EXPECT_NE(result.out.find("MaxTags       :2000\n"), std::string::npos);
    // The fixture writes no TM.CFG and no stored fingerprint, and that does not count as a change.
    EXPECT_NE(result.out.find("TerMail Changed:FALSE\n"), std::string::npos);
    // The banner comes at the end only.
    EXPECT_EQ(result.out.rfind(kBanner), result.out.size() - kBanner.size());
}

// The message screen holds every field of MSGINFO.SYS it names, each on its own line, in order.
TEST_F(PopupTest, TheMessageScreenShowsEachFieldOnItsLine) {
    RunResult result = Run("\n\n" + Key::kEsc, {"/D"});
    EXPECT_EQ(result.exit_code, 0) << result.out;
    const std::string screen = "\xE2\x96\xA0 Message settings: \n"
                               "MessageFile: " + message + "\n"
                               "MessagArea : NET_DEV\n"
                               "Sender     : Jan de Vries\n"
                               "Reciever   : Piet Jansen\n"
                               "TimeWritten: 101500\n"
                               "Group      : FIDONET\n\n";
    EXPECT_NE(result.out.find(screen), std::string::npos) << result.out;
}

// The mail reader's directory that an older version stored upper-cased is found, and shown
// and used in its real case.
TEST_F(PopupTest, TheIniScreenShowsTheMailDirectoryInItsRealCase) {
    std::string upper = termail;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    ASSERT_NE(upper, termail);
    WriteFileBytes(program + "QUILO.INI", CrLfLines({"[Settings]", "TermailPath=" + upper, "AddToTearline=tear"}));
    RunResult result = Run("\n\n" + Key::kEsc, {"/D"});
    EXPECT_EQ(result.exit_code, 0) << result.out;
    EXPECT_NE(result.out.find("TerMailPath   :" + termail + "\n"), std::string::npos) << result.out;
    EXPECT_NE(ReadFileBytes(program + "QUILO.INI").find("\r\nTermailPath=" + termail + "\r\n"), std::string::npos);
}

// Each field of MSGINFO.SYS holds as many characters as the mail reader writes there, and the
// message screen shows them all: a value one longer loses only its last character.
TEST_F(PopupTest, TheMessageScreenShowsEachFieldToItsFullWidth) {
    MessageInfoFields fields;
    fields.sender = std::string(35, 's') + "X";
    fields.receiver = std::string(35, 'r') + "X";
    fields.time = "101500X";
    fields.area = std::string(60, 'a') + "X";
    fields.group = std::string(60, 'g') + "X";
    WriteMessageInfo(fields);
    RunResult result = Run("\n\n" + Key::kEsc, {"/D"});
    EXPECT_EQ(result.exit_code, 0) << result.out;
    for (const std::string& line :
         {"MessagArea : " + std::string(60, 'a') + "\n", "Sender     : " + std::string(35, 's') + "\n",
          "Reciever   : " + std::string(35, 'r') + "\n", std::string("TimeWritten: 101500\n"),
          "Group      : " + std::string(60, 'g') + "\n"})
        EXPECT_NE(result.out.find(line), std::string::npos) << line << result.out;
}

// The settings screen holds each setting the run took from QUILO.INI on its line, in order.
TEST_F(PopupTest, TheSettingsScreenShowsEachSettingOnItsLine) {
    WriteIni({"AddToTearline=tear {SUBJECT}", "Marker=>>>", "TagWrap=70", "Tearline=FALSE", "Def=DEF.TAG"},
             {{"[User_1]", "Name=Jan de Vries", "Address=2:280/1", "Email=jan@example.org"},
              {"[Zones]", "2=Europe", "1=Usa"}});
    MessageInfoFields fields;
    fields.receiver_address = "1:100/2";
    WriteMessageInfo(fields);
    RunResult result = Run("\n\n" + Key::kEsc, {"/D"});
    EXPECT_EQ(result.exit_code, 0) << result.out;
    const std::string screen = "\xE2\x96\xA0 Ini settings: \n"
                               "TerMailPath   :" + termail + "\n"
                               "ProgramPath   :" + program + "\n"
                               "Rev           :23\nRevBar        :7\nRevHigh       :27\n"
                               "Marker        :>>>\n"
                               "Tagfile       :" + program + "QUILO.TAG\n"
                               "MaxTags       :2000\nDef           :DEF.TAG\n"
                               "AddToTearLine :tear {SUBJECT}\nTearLine      :FALSE\nTagWrap       :70\n"
                               "Name          :Jan de Vries\nAddress       :2:280/1\n"
                               "Email         :jan@example.org\nRandomFile    :\n"
                               "ToZone        :Usa\nFromZone      :Europe\nTerMail Changed:FALSE\n"
                               "Press enter to continue...";
    EXPECT_NE(result.out.find(screen), std::string::npos) << result.out;
}

// Without the slash the letter is no switch. Esc alone is enough input here, as no screen waits
// for a key.
TEST_F(PopupTest, TheSingleLetterDShowsNoDiagnostics) {
    RunResult result = Run(Key::kEsc, {"D"});
    EXPECT_EQ(result.out, kBanner);
}

TEST_F(PopupTest, RunningOutOfKeysEndsWithItsLineAndCode255) {
    RunResult result = Run("");
    EXPECT_TRUE(KeysRanOut(result));
    EXPECT_EQ(result.err, kEndOfKeys);
    EXPECT_EQ(Message(), kOriginal);
}

}  // namespace
