// Update mode: the pop-up's call with the update code, which asks nothing and only reads
// TM.CFG again; and the ends of a scan that cannot read TM.CFG.
#include <sys/stat.h>
#include <unistd.h>

#include "tests/setup/setup_fixture.h"
#include "tests/support/scoped_mode.h"
#include "tests/support/key_script.h"

namespace {

// Runs the set-up program with the update code and compares its exit code, its two output streams
// and the bytes of QUILO.INI with what is expected. Each test first lays out TM.CFG, the settings
// file or both, then runs the program, then reads the files back. Expected settings are built from
// the defaults in SettingsValues, with just the fields changed that the scan or the earlier
// settings supply. The failure tests compare QUILO.INI with a copy taken before the run, so that
// copy has to come after the last set-up step.
class UpdateModeTest : public SetupTest {};

TEST_F(UpdateModeTest, TheUpdateCodeAnywhereInParameterOneSelectsIt) {
    struct Case {
        std::vector<std::string> args;
        bool update;
    };
    const Case cases[] = {
        {{kUpdateCode}, true},
        {{"/" + kUpdateCode}, true},
        {{"x" + kUpdateCode + "y"}, true},
        {{kUpdateCode, "ignored"}, true},
        {{"7418529637"}, false},         // one digit short
        {{"other", kUpdateCode}, false},  // only parameter 1 counts
        {{}, false},
    };
    // Each number equals its place in the line, so a stored value tells which place it was read
    // from: Rev=3 is the third.
    WriteTmCfg({"COLORS 1 2 3 4 5 6 7 8 9"});
    for (const Case& c : cases) {
        std::string label = c.args.empty() ? "(none)" : c.args[0];
        // Written anew for each case, because an update run stores Rev=3 and a later case would
        // find it there even if its own run stored nothing.
        WriteSetUpIni();
        // An interactive run asks its first question and runs out of keys there.
        RunResult result = Run("", c.args);
        if (c.update) {
            EXPECT_EQ(result.exit_code, 0) << label;
            EXPECT_EQ(result.out, UpdateHead()) << label;
            // The line end is part of the search, so that a value such as 31 does not pass for 3.
            EXPECT_NE(Ini().find("Rev=3\r\n"), std::string::npos) << label;
        } else {
            EXPECT_TRUE(KeysRanOut(result)) << label;
            EXPECT_EQ(result.out, kBanner + LiveQuestion("Tilburg") + "\n") << label;
            EXPECT_EQ(result.err, kBox + " Error: end of key input\n") << label;
        }
    }
}

TEST_F(UpdateModeTest, StoresTheScanAndTheFingerprintTakenAtTheStart) {
    // The third, eighth and ninth colours become Rev, RevHigh and RevBar: here 31, 79 and 112.
    WriteTmCfg({"COLORS 0 0 31 0 0 0 0 79 112", "USER 1", "   Name     Jan de Vries"});
    WriteSetUpIni();
    // Taken before the run, since it depends on the file's size and time stamp.
    std::string crc = Fingerprint(mail + "TM.CFG");
    std::string tm_cfg = TmCfg();

    RunResult result = Update();

    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.out, UpdateHead());
    SettingsValues values;
    values.termail_path = StoredMailPath();
    values.town = "Tilburg";
    values.country = "The Netherlands";
    values.rev = "31";
    values.rev_high = "79";
    values.rev_bar = "112";
    values.crc = crc;
    EXPECT_EQ(Ini(), IniText({SettingsSection(values),
                              {"User_1", {"Name=Jan de Vries", "Address=", "Email="}},
                              ZonesSection()}));
    // Update mode never touches the after-edit line.
    EXPECT_EQ(TmCfg(), tm_cfg);
    EXPECT_FALSE(PathExists(mail + "QUILO.CFG"));
}

TEST_F(UpdateModeTest, AMissingTmCfgEndsWithAnErrorAndKeepsTheSettingsFile) {
    // The extra section shows that the whole file survives, not just Settings.
    WriteSetUpIni({{"Echo", {"NL.GARDEN=GARDEN.TAG"}}});
    std::string before = Ini();

    RunResult result = Update();

    EXPECT_EQ(result.exit_code, 255);
    EXPECT_EQ(result.out, UpdateHead());
    EXPECT_EQ(result.err, kBox + " Error: Can not open " + StoredMailPath() +
                              "TM.CFG: file not found\n");
    EXPECT_EQ(Ini(), before);
}

TEST_F(UpdateModeTest, WithoutATermailPathTmCfgIsLookedForInTheWorkingDirectory) {
    WriteFileBytes(work + "TM.CFG", CrLfLines({"COLORS 1 2 3 4 5 6 7 8 9"}));

    RunResult result = Update();

    EXPECT_EQ(result.exit_code, 0);
    SettingsValues values;
    values.rev = "3";
    values.rev_high = "8";
    values.rev_bar = "9";
    // The fingerprint is taken of TM.CFG in the program's working directory.
    values.crc = Fingerprint(work + "TM.CFG");
    // Zones stands ahead of Settings here, while a run on an existing settings file keeps Settings
    // first.
    EXPECT_EQ(Ini(), IniText({ZonesSection(), SettingsSection(values)}));
}

TEST_F(UpdateModeTest, AnUnreadableTmCfgEndsWithAnErrorAndKeepsTheSettingsFile) {
    WriteTmCfg({"COLORS 1 2 3 4 5 6 7 8 9"});
    // The mode is dropped only after TM.CFG has been written.
    ScopedMode unreadable(mail + "TM.CFG", 0);
    if (!unreadable.Bites()) GTEST_SKIP() << "file permissions do not stop root";
    WriteSetUpIni();
    std::string before = Ini();

    RunResult result = Update();

    EXPECT_EQ(result.exit_code, 255);
    EXPECT_EQ(result.out, UpdateHead());
    EXPECT_EQ(result.err, kBox + " Error: Can not open " + StoredMailPath() +
                              "TM.CFG: access denied\n");
    EXPECT_EQ(Ini(), before);
}

}  // namespace
