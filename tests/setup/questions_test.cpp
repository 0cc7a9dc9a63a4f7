// The interactive run: the questions in their order, the yes/no keys, the directory
// question, every way to cancel, and the texts written on every run.
#include "tests/setup/setup_fixture.h"
#include "tests/support/key_script.h"

namespace {

class QuestionsTest : public SetupTest {
protected:
    void SetUp() override {
        SetupTest::SetUp();
        WriteTmCfg({"% TerMail configuration"});
    }

    // The run's end after the last question.
    static std::string Finish() { return kHookQuestion + "N\n" + kSearching + kClosing; }

    std::string ExpectedIni(SettingsValues values, std::vector<IniSection> before_settings = {}) const {
        if (values.termail_path.empty()) values.termail_path = StoredMailPath();
        before_settings.insert(before_settings.begin(), SettingsSection(values));
        before_settings.push_back(ZonesSection());
        before_settings.push_back(SpecialDaysSection());
        return IniText(before_settings);
    }
};

TEST_F(QuestionsTest, TheYesNoKeysKeepOrAskAgain) {
    struct Case {
        std::string keys;  // at the town question
        std::string shown;
        std::string town;  // empty: kept
    };
    const Case cases[] = {
        {"Y", "Y", ""},
        {"y", "Y", ""},
        {"N" "Breda\n", "N", "Breda"},
        {"n" "Breda\n", "N", "Breda"},
        // "J" ends the question as well, but as a no.
        {"J" "Breda\n", "J", "Breda"},
        // Every other key is shown upper-cased and another one is awaited.
        {"xq1 Y", "XQ1 Y", ""},
        {"abj" "  Breda  \n", "ABJ", "  Breda  "},
        // Controls and extended keys are keys that show nothing: Enter, Tab, Backspace
        // (both bytes), Ctrl-D, Esc, and the arrows whose scan codes are letters.
        {"\r\r\t\x7f\x08\x04\x1b" "Y", "Y", ""},
        {"\x1b[D\x1b[A\x1b[B" "n" "Breda\n", "N", "Breda"},
    };
    for (const Case& c : cases) {
        WriteSetUpIni();
        RunResult result = Run(c.keys + "YNN");
        std::string expected = kBanner + LiveQuestion("Tilburg") + c.shown + "\n" +
                               (c.town.empty() ? "" : kTownPrompt) +
                               LiveQuestion("The Netherlands") + "Y\n" + kHomePageQuestion + "N\n" + Finish();
        EXPECT_EQ(result.exit_code, 0) << c.keys;
        EXPECT_EQ(result.out, expected) << c.keys;
        SettingsValues values;
        values.town = c.town.empty() ? "Tilburg" : c.town;
        values.country = "The Netherlands";
        values.crc = Fingerprint(mail + "TM.CFG");
        EXPECT_EQ(Ini(), ExpectedIni(values)) << c.keys;
    }
}

TEST_F(QuestionsTest, TheCountryIsAskedLikeTheTown) {
    WriteSetUpIni();
    RunResult result = Run("YN" "Belgi\xC3\xAB\n" "NN");
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.out, kBanner + LiveQuestion("Tilburg") + "Y\n" + LiveQuestion("The Netherlands") +
                              "N\n" + kCountryPrompt + kHomePageQuestion + "N\n" + Finish());
    SettingsValues values;
    values.town = "Tilburg";
    values.country = "Belgi\x89";  // code page 437 in the file
    values.crc = Fingerprint(mail + "TM.CFG");
    EXPECT_EQ(Ini(), ExpectedIni(values));
}

TEST_F(QuestionsTest, AHomePageIsAskedForOnlyWhenThereIsNone) {
    struct Case {
        std::string stored;
        std::string keys;  // after town and country
        std::string shown;
        std::string home_page;
    };
    const Case cases[] = {
        {"", "N", kHomePageQuestion + "N\n", ""},
        {"", "Y" "http://www.example.nl/\n", kHomePageQuestion + "Y\n" + kUrlPrompt,
         "http://www.example.nl/"},
        {"http://old.example/", "", "", "http://old.example/"},
    };
    for (const Case& c : cases) {
        SettingsValues values;
        values.termail_path = StoredMailPath();
        values.town = "Tilburg";
        values.country = "The Netherlands";
        values.home_page = c.stored;
        WriteIni({SettingsSection(values)});
        RunResult result = Run("YY" + c.keys + "N");
        EXPECT_EQ(result.exit_code, 0) << c.keys;
        EXPECT_EQ(result.out, kBanner + LiveQuestion("Tilburg") + "Y\n" + LiveQuestion("The Netherlands") +
                                  "Y\n" + c.shown + Finish())
            << c.keys;
        values.home_page = c.home_page;
        values.crc = Fingerprint(mail + "TM.CFG");
        EXPECT_EQ(Ini(), ExpectedIni(values)) << c.keys;
    }
}

TEST_F(QuestionsTest, TheMailDirectoryIsAskedUntilItHoldsTmCfg) {
    SettingsValues stored;
    stored.town = "Tilburg";
    stored.country = "The Netherlands";
    WriteIni({SettingsSection(stored)});
    std::string work_without_slash = work.substr(0, work.size() - 1);
    std::string mail_without_slash = mail.substr(0, mail.size() - 1);

    RunResult result = Run("YYN" "/no/such/directory\n" + work_without_slash + "\n" + mail_without_slash + "\n" + "N");

    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.out, kBanner + LiveQuestion("Tilburg") + "Y\n" + LiveQuestion("The Netherlands") +
                              "Y\n" + kHomePageQuestion + "N\n" + kPathPrompt + kPathPrompt + kPathPrompt +
                              Finish());
    // Completed with a separator and stored upper-cased; no TM.CFG was known at the start.
    stored.termail_path = StoredMailPath();
    EXPECT_EQ(Ini(), ExpectedIni(stored));
}

// The pop-up runs from wherever the mail reader starts it: a directory typed relative to
// the working directory, or to the home directory, is stored as the full path.
TEST_F(QuestionsTest, ARelativeMailDirectoryIsStoredAsItsFullPath) {
    struct TypedPath {
        std::string typed;
        std::string home;
    };
    const std::vector<TypedPath> cases = {
        {"../mail", ""},
        {"./../mail/", ""},
        {"~/mail", root.path},
        {"~", root / "mail"},
        // typed in another case: stored as the directory found, in its real case
        {"~/MAIL", root.path},
        {UpperAscii(root / "mail"), ""},
    };
    for (const TypedPath& c : cases) {
        SCOPED_TRACE(c.typed);
        SettingsValues stored;
        stored.town = "Tilburg";
        stored.country = "The Netherlands";
        WriteIni({SettingsSection(stored)});
        ProgramRun run;
        run.input = "YYN" + c.typed + "\n" + "N";
        run.cwd = work;
        // A home elsewhere, so that only "~" can lead to the mail directory.
        run.env = {{"HOME", c.home.empty() ? work : c.home}};
        RunResult result = RunProgram(program + "setup", run);
        EXPECT_EQ(result.exit_code, 0) << result.out;
        EXPECT_EQ(result.out, kBanner + LiveQuestion("Tilburg") + "Y\n" + LiveQuestion("The Netherlands") +
                                  "Y\n" + kHomePageQuestion + "N\n" + kPathPrompt + Finish());
        stored.termail_path = StoredMailPath();
        EXPECT_EQ(Ini(), ExpectedIni(stored));
    }
}

TEST_F(QuestionsTest, AnEmptyMailDirectoryIsAskedForEvenWhenTheWorkingDirectoryHoldsTmCfg) {
    SettingsValues stored;
    stored.town = "Tilburg";
    stored.country = "The Netherlands";
    WriteIni({SettingsSection(stored)});
    // "" + "TM.CFG" names this file, but an empty directory is never taken as the answer.
    WriteFileBytes(work + "TM.CFG", CrLfLines({"COLORS 1 2 3 4 5 6 7 8 9"}));
    std::string mail_without_slash = mail.substr(0, mail.size() - 1);

    RunResult result = Run("YYN" + mail_without_slash + "\n" + "N");

    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.out, kBanner + LiveQuestion("Tilburg") + "Y\n" + LiveQuestion("The Netherlands") +
                              "Y\n" + kHomePageQuestion + "N\n" + kPathPrompt + Finish());
    // The scan reads the mail directory's TM.CFG; the fingerprint is the one taken at the
    // start, of the file that the empty directory named then.
    stored.termail_path = StoredMailPath();
    stored.crc = Fingerprint(work + "TM.CFG");
    EXPECT_EQ(Ini(), ExpectedIni(stored));
}

TEST_F(QuestionsTest, AnEmptyAnswerCancelsAndKeepsTheSettingsFile) {
    struct Case {
        const char* what;
        std::string keys;
        std::string shown;
    };
    const std::string town = LiveQuestion("Tilburg");
    const std::string country = LiveQuestion("The Netherlands");
    const Case cases[] = {
        {"town", "N\n", town + "N\n" + kTownPrompt},
        {"country", "YN\n", town + "Y\n" + country + "N\n" + kCountryPrompt},
        {"home page", "YYY\n", town + "Y\n" + country + "Y\n" + kHomePageQuestion + "Y\n" + kUrlPrompt},
        {"directory", "YYN" "/no/such/directory\n\n",
         town + "Y\n" + country + "Y\n" + kHomePageQuestion + "N\n" + kPathPrompt + kPathPrompt},
    };
    // The mail directory has no TM.CFG, so the directory is asked for.
    std::remove((mail + "TM.CFG").c_str());
    for (const Case& c : cases) {
        WriteSetUpIni({{"Echo", {"NL.GARDEN=GARDEN.TAG"}}, {"SpecialDays", {"Xmas= "}}});
        std::string before = Ini();
        RunResult result = Run(c.keys);
        EXPECT_EQ(result.exit_code, 0) << c.what;
        EXPECT_EQ(result.out, kBanner + c.shown + kCancelled) << c.what;
        EXPECT_EQ(Ini(), before) << c.what;
    }
}

// A cancel stores nothing: a first run leaves no settings file, not even an empty one.
TEST_F(QuestionsTest, ACancelledFirstRunLeavesNoSettingsFile) {
    RunResult result = Run("N\n");
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.out, kBanner + LiveQuestion("No town defined") + "N\n" + kTownPrompt + kCancelled);
    EXPECT_FALSE(PathExists(program + "QUILO.INI"));
}

// The directory quilo-init makes for quilo-edit answers the directory question, and its
// TM.CFG is never offered for the hook; one without a TM.CFG is asked for as before.
TEST_F(QuestionsTest, TheOfferedMailDirectoryOfQuiloEditAnswersTheDirectoryQuestion) {
    const std::string host = root / "prog-host";
    MakeDirectory(host);
    WriteFileBytes(host + "/TM.CFG", "% quilo-edit\r\n");
    ProgramRun run;
    run.input = "NTilburg\nNThe Netherlands\nN";
    run.env = {{"QUILO_MAIL_DIRECTORY", host}};
    RunResult result = RunProgram(program + "setup", run);
    EXPECT_EQ(result.exit_code, 0) << result.out;
    EXPECT_EQ(result.out.find("Path to Termail (enter to exit)"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("Path to Termail: " + host + "/ (the mail reader directory of quilo-edit)\n"),
              std::string::npos)
        << result.out;
    EXPECT_EQ(result.out.find("Edit TM.CFG?"), std::string::npos) << result.out;
    EXPECT_NE(Ini().find("\r\nTermailPath=" + host + "/\r\n"), std::string::npos) << Ini();
    EXPECT_NE(Ini().find("\r\nYourTown=Tilburg\r\n"), std::string::npos) << Ini();
    EXPECT_EQ(ReadFileBytes(host + "/TM.CFG"), "% quilo-edit\r\n");

    std::remove((host + "/TM.CFG").c_str());
    std::remove((program + "QUILO.INI").c_str());
    run.input = "NTilburg\nNThe Netherlands\nN\n";
    result = RunProgram(program + "setup", run);
    EXPECT_NE(result.out.find("Path to Termail (enter to exit): " + kCancelled), std::string::npos) << result.out;
    EXPECT_FALSE(PathExists(program + "QUILO.INI"));
}

TEST_F(QuestionsTest, RunningOutOfAnswersIsAnErrorNotACancel) {
    WriteSetUpIni();
    std::string before = Ini();
    RunResult result = Run("N");
    EXPECT_TRUE(KeysRanOut(result));
    EXPECT_EQ(result.out, kBanner + LiveQuestion("Tilburg") + "N\n" + kTownPrompt + "\n");
    EXPECT_EQ(result.err, kBox + " Error: end of key input\n");
    EXPECT_EQ(Ini(), before);
}

TEST_F(QuestionsTest, EveryRunWritesTheDefaultSpecialDayTexts) {
    // Blank texts make no special day, whatever the date of the run.
    WriteSetUpIni({{"SpecialDays", {"Birthday=Happy birthday!", "Xmas= ", "NewYear=  ", "Easter= "}}});
    RunResult result = Run("YYNN");
    EXPECT_EQ(result.exit_code, 0);
    SettingsValues values;
    values.town = "Tilburg";
    values.country = "The Netherlands";
    values.crc = Fingerprint(mail + "TM.CFG");
    values.termail_path = StoredMailPath();
    IniSection days = SpecialDaysSection();
    days.lines.insert(days.lines.begin(), "Birthday=Happy birthday!");
    EXPECT_EQ(Ini(), IniText({SettingsSection(values), days, ZonesSection()}));
}

}  // namespace
