// A mail reader as it is used: three users, 30 areas in four groups, five rules. The first
// run asks everything and hooks the pop-up in; the update the pop-up asks for afterwards
// finds every entry in place already.
#include "tests/setup/setup_fixture.h"

namespace {

// Builds one mail reader directory and rules file, then compares the whole QUILO.INI, TM.CFG and
// QUILO.CFG with expected texts after an interactive run, an update or both. ScanSections holds
// what a scan must find and AnsweredSettings what the questions and colours must yield, so both
// tests measure against the same values.
class RealisticTest : public SetupTest {
protected:
    MailerConfig config = SampleMailerConfig();

    void SetUp() override {
        SetupTest::SetUp();
        // Set before the directory is written, because the settings are expected to follow these
        // numbers: the third becomes Rev (31), the eighth RevHigh (79) and the ninth RevBar (112).
        config.colors = "31 30 31 112 7 15 14 79 112 79";
        WriteMailerDirectory(mail, config);
        WriteRules({"% Tagline files for my areas", "G FIDO FIDO.TAG", "E GARDEN garden.tag",
                    "  g local Local.Tag", "A PASCAL PASCAL.TAG", "E COOKING COOKING.TAG"});
    }

    // Sections in the order a first run writes them. A group that no rule names still gets an
    // entry, with QUILO.TAG, as INTERNET and NETMAIL do; an area that no rule names gets none, so
    // Echo lists 14 of the 30.
    static std::vector<IniSection> ScanSections() {
        return {
            {"User_1", {"Name=Jan van der Berg", "Address=2:512/100.1", "Email=jan@berg.example.nl"}},
            {"User_2", {"Name=Petra Smit", "Address=2:512/100.2", "Email=petra@smit.example.nl"}},
            {"User_3", {"Name=John Doe", "Address=1:234/56", "Email=john@doe.example.com"}},
            {"Group", {"FIDONET=FIDO.TAG", "LOCAL=LOCAL.TAG", "INTERNET=QUILO.TAG", "NETMAIL=QUILO.TAG"}},
            // COMP.LANG.PASCAL holds PASCAL only beyond its 13th character; LOCAL.GARDEN
            // takes the later of its two rules.
            {"Echo",
             {"NL.GARDEN=GARDEN.TAG", "NL.COOKING=COOKING.TAG", "NL.PASCAL=PASCAL.TAG",
              "GARDEN_INT=GARDEN.TAG", "COOKING_INT=COOKING.TAG", "FIDO.NEWS=FIDO.TAG",
              "FIDOTEST=FIDO.TAG", "LOCAL.GENERAL=LOCAL.TAG", "LOCAL.SYSOP=LOCAL.TAG",
              "LOCAL.FILES=LOCAL.TAG", "LOCAL.BUGS=LOCAL.TAG", "LOCAL.GARDEN=LOCAL.TAG",
              "LOCAL.TEST=LOCAL.TAG", "REC.GARDENS=GARDEN.TAG"}},
            ZonesSection(),
        };
    }

    // The fingerprint is a parameter because it alone differs between the first run ("0") and a
    // later update.
    SettingsValues AnsweredSettings(const std::string& crc) const {
        SettingsValues values;
        values.rev = "31";
        values.rev_high = "79";
        values.rev_bar = "112";
        values.termail_path = StoredMailPath();
        values.crc = crc;
        values.town = "Tilburg";
        values.country = "The Netherlands";
        values.home_page = "http://www.example.nl/";
        return values;
    }
};

TEST_F(RealisticTest, AFirstRunAsksEverythingThenTheUpdateFindsItAllInPlace) {
    // Read before the run, which rewrites TM.CFG; QUILO.CFG must end up holding these bytes.
    std::string original = TmCfg();
    RunResult first = Run("N" "Tilburg\n" "N" "The Netherlands\n" "Y" "http://www.example.nl/\n" +
                          mail + "\n" + "Y");

    EXPECT_EQ(first.exit_code, 0);
    EXPECT_EQ(first.out, kBanner + LiveQuestion("No town defined") + "N\n" + kTownPrompt +
                             LiveQuestion("No country defined") + "N\n" + kCountryPrompt +
                             kHomePageQuestion + "Y\n" + kUrlPrompt + kPathPrompt + kHookQuestion +
                             "Y\n" + kHooked + kSearching + kClosing);
    // Without a TermailPath at the start there was no TM.CFG to take a fingerprint of.
    std::vector<IniSection> sections = ScanSections();
    sections.push_back(SettingsSection(AnsweredSettings("0")));
    sections.push_back(SpecialDaysSection());
    EXPECT_EQ(Ini(), IniText(sections));
    std::vector<std::string> hooked = TermailConfigLines(config);
    // The expected hook replaces the whole line and leaves the others in place. Without a line
    // that starts with AFTEREDIT nothing would change here, and the comparison below would fail.
    for (std::string& line : hooked)
        if (line.rfind("AFTEREDIT", 0) == 0) line = "AfterEdit " + program + "quilo";
    EXPECT_EQ(TmCfg(), CrLfLines(hooked));
    EXPECT_EQ(QuiloCfg(), original);

    // Taken after the hook went in, so it covers the rewritten TM.CFG that the update reads.
    std::string crc = Fingerprint(mail + "TM.CFG");
    RunResult update = Update();

    EXPECT_EQ(update.exit_code, 0);
    EXPECT_EQ(update.out, UpdateHead());
    // Settings is the last but one of the eight sections, pushed just before the special days.
    // Only its fingerprint changes, from 0 to the real one.
    sections[sections.size() - 2] = SettingsSection(AnsweredSettings(crc));
    EXPECT_EQ(Ini(), IniText(sections));
    // The update must not hook a second time: that would copy the hooked TM.CFG over the original
    // lines kept in QUILO.CFG.
    EXPECT_EQ(TmCfg(), CrLfLines(hooked));
    EXPECT_EQ(QuiloCfg(), original);
}

TEST_F(RealisticTest, AnUpdateKeepsWhatTheUserSetSinceAndRefreshesTheRest) {
    SettingsValues stored = AnsweredSettings("0");
    // Differs from the 31 in TM.CFG, so the expected settings show that an update takes the
    // colours afresh.
    stored.rev = "23";
    WriteIni({SettingsSection(stored),
              {"User_1", {"Name=Jan Berg", "Address=2:512/100", "Email=", "Signature=Jan"}},
              // Learnt by the picker: an equal file in its own case, and an area no rule names.
              {"Echo", {"nl.garden=Garden.Tag", "NL.CHAT=CHAT.TAG", "NL.PASCAL=OLD.TAG"}},
              {"Group", {"INTERNET=NET.TAG"}},
              {"SpecialDays", {"Xmas= "}}});
    std::string crc = Fingerprint(mail + "TM.CFG");

    RunResult result = Update();

    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.out, UpdateHead());
    // Stored sections and entries keep their places; new entries go to the end of their section
    // and new sections to the end of the file. NL.PASCAL gives way to its rule, while INTERNET
    // keeps NET.TAG since no rule names it. Signature survives beside the refreshed user fields,
    // and the special days gain no default texts, unlike in an interactive run.
    std::vector<IniSection> expected = {
        SettingsSection(AnsweredSettings(crc)),
        {"User_1", {"Name=Jan van der Berg", "Address=2:512/100.1", "Email=jan@berg.example.nl", "Signature=Jan"}},
        {"Echo",
         {"NL.GARDEN=Garden.Tag", "NL.CHAT=CHAT.TAG", "NL.PASCAL=PASCAL.TAG", "NL.COOKING=COOKING.TAG",
          "GARDEN_INT=GARDEN.TAG", "COOKING_INT=COOKING.TAG", "FIDO.NEWS=FIDO.TAG", "FIDOTEST=FIDO.TAG",
          "LOCAL.GENERAL=LOCAL.TAG", "LOCAL.SYSOP=LOCAL.TAG", "LOCAL.FILES=LOCAL.TAG",
          "LOCAL.BUGS=LOCAL.TAG", "LOCAL.GARDEN=LOCAL.TAG", "LOCAL.TEST=LOCAL.TAG",
          "REC.GARDENS=GARDEN.TAG"}},
        {"Group", {"INTERNET=NET.TAG", "FIDONET=FIDO.TAG", "LOCAL=LOCAL.TAG", "NETMAIL=QUILO.TAG"}},
        {"SpecialDays", {"Xmas= "}},
        {"User_2", {"Name=Petra Smit", "Address=2:512/100.2", "Email=petra@smit.example.nl"}},
        {"User_3", {"Name=John Doe", "Address=1:234/56", "Email=john@doe.example.com"}},
        ZonesSection(),
    };
    EXPECT_EQ(Ini(), IniText(expected));
}

}  // namespace
