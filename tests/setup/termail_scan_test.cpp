// The scan of TM.CFG with the rules of SETUP.CFG, run in update mode on a settings file that
// an earlier set-up left: colours, user blocks, areas and groups, zones.
#include "tests/setup/setup_fixture.h"

namespace {

class TermailScanTest : public SetupTest {
protected:
    // The order is that of words three, eight and nine of a COLORS line, which is not the order in
    // SettingsValues. The defaults equal those that WriteSetUpIni stores, so an empty {} means
    // that the scan must leave the colours as they were.
    struct Colours {
        std::string rev = "23", rev_high = "27", rev_bar = "7";
    };

    // The settings file the scan leaves: "Settings" first, then the sections given.
    std::string ExpectedIni(const Colours& colours, const std::vector<IniSection>& after,
                            const std::string& crc) const {
        // Path, town and country repeat what WriteSetUpIni stored, as a scan must carry them over
        // unchanged. A change to those values there has to be made here too.
        SettingsValues values;
        values.termail_path = StoredMailPath();
        values.town = "Tilburg";
        values.country = "The Netherlands";
        values.rev = colours.rev;
        values.rev_high = colours.rev_high;
        values.rev_bar = colours.rev_bar;
        values.crc = crc;
        std::vector<IniSection> sections{SettingsSection(values)};
        sections.insert(sections.end(), after.begin(), after.end());
        return IniText(sections);
    }
};

// Ten lines after "USER": name, address, seven more, e-mail, each value from column 13.
std::vector<std::string> UserBlock(const std::string& id, const std::string& name,
                                   const std::string& address, const std::string& email) {
    // The labels are padded to 12 characters, which puts each value in column 13. The scan takes
    // the e-mail from the tenth line after "USER", so the seven lines between address and e-mail
    // must stay, even though their content is not used.
    return {"USER " + id,  "   Name     " + name, "   Address  " + address, "   Aka      ",
            "   Origin   x", "   Alias    ", "   Netmail  ", "   Sent     ", "   Sig      ",
            "   Quote    ", "   Email    " + email};
}

std::vector<std::string> Join(std::vector<std::vector<std::string>> parts) {
    std::vector<std::string> lines;
    for (auto& part : parts) lines.insert(lines.end(), part.begin(), part.end());
    return lines;
}

// Words are counted in what follows the six characters of the keyword. In "COLORSX 1 2 3 4 5 6 7
// 8" the left-over "X" is therefore word one, which makes word three "2", word eight "7" and word
// nine "8".
TEST_F(TermailScanTest, ColoursComeFromWordsThreeEightAndNineAfterTheKeyword) {
    struct Case {
        std::string line;
        Colours expected;
    };
    // Values are stored as signed 16-bit numbers: "$1F" is read as hexadecimal 31, and 40000 wraps
    // to 40000 - 65536 = -25536. A word that is only partly a number, such as "12x", counts as 0
    // and not as 12. The first case and the last both expect the default colours, the first
    // because its line names them and the last because its line is skipped.
    const Case cases[] = {
        {"COLORS 31 30 23 112 7 15 14 27 7 79", {"23", "27", "7"}},
        {"colors 1 2 3 4 5 6 7 8 9", {"3", "8", "9"}},
        {"COLORS\t1 2 3 4 5 6 7 8 9", {"3", "8", "9"}},
        {"COLORS 1 2 $1F 4 5 6 7 -1 40000", {"31", "-1", "-25536"}},
        // No number, or no word at all, is colour 0; a word after ";" keeps the ";".
        {"COLORS 1 2 x", {"0", "0", "0"}},
        {"COLORS 1 2 ;3 4 5 6 7 12x 9", {"0", "0", "9"}},
        // Only the first six characters are the keyword.
        {"COLORSX 1 2 3 4 5 6 7 8", {"2", "7", "8"}},
        // A blank in front hides the keyword.
        {" COLORS 1 2 3 4 5 6 7 8 9", {"23", "27", "7"}},
    };
    for (const Case& c : cases) {
        WriteTmCfg({c.line});
        WriteSetUpIni();
        // Taken anew for each case once TM.CFG is written, because both the size and the time of
        // the file enter into it.
        std::string crc = Fingerprint(mail + "TM.CFG");
        RunResult result = Update();
        EXPECT_EQ(result.exit_code, 0) << c.line;
        // The zones are expected even where no COLORS line was recognised, as the scan adds them
        // whatever TM.CFG holds.
        EXPECT_EQ(Ini(), ExpectedIni(c.expected, {ZonesSection()}, crc)) << c.line;
    }
}

// An area that matches a rule gets an entry under "Echo", and its group one under "Group", with
// QUILO.TAG when no rule supplies a file. New sections appear in the order in which they are first
// written. In the first case the G rule stands before the E rule, so "Group" comes first; where
// only an area rule matches, "Echo" comes first and the default for the group follows.
TEST_F(TermailScanTest, AreasAndGroupsGetTheirTaglineFilesByTheRules) {
    struct Case {
        const char* what;
        std::vector<std::string> tm_cfg;
        std::vector<std::string> rules;  // empty: no SETUP.CFG
        std::vector<IniSection> before;  // after section "Settings"
        std::vector<IniSection> after;
    };
    // With 13 characters searched, "COMP.LANG.PASCAL" is cut to "COMP.LANG.PAS" and misses the
    // pattern, "ABCDEFGPASCAL" is exactly 13 long and matches, and "ABCDEFGHPASCAL" loses its last
    // letter and misses. In the case of the group rule without a file, the last "G FIDO" also
    // matches and replaces NET.TAG with nothing, so the default applies. Patterns match in any
    // case and file names are stored in upper case. An existing key keeps its place in its
    // section, while new keys are added at the end.
    const Case cases[] = {
        {"a group rule and an area rule",
         {"DESC GARDEN_NL x FIDONET"},
         {"G FIDO FIDO.TAG", "E GARDEN GARDEN.TAG"},
         {},
         {{"Group", {"FIDONET=FIDO.TAG"}}, {"Echo", {"GARDEN_NL=GARDEN.TAG"}}, ZonesSection()}},
        {"without rules a DESC line writes nothing",
         {"DESC GARDEN_NL x FIDONET"},
         {},
         {},
         {ZonesSection()}},
        {"the pattern is looked for in the first 13 characters only",
         {"DESC COMP.LANG.PASCAL 1 INTERNET", "DESC ABCDEFGPASCAL 2 INTERNET",
          "DESC ABCDEFGHPASCAL 3 INTERNET"},
         {"E pascal pascal.tag"},
         {},
         {{"Group", {"INTERNET=QUILO.TAG"}}, {"Echo", {"ABCDEFGPASCAL=PASCAL.TAG"}}, ZonesSection()}},
        {"the later of two matching rules wins",
         {"DESC NL.GARDEN 1 FIDONET"},
         {"E GARDEN A.TAG", "E NL B.TAG"},
         {},
         {{"Echo", {"NL.GARDEN=B.TAG"}}, {"Group", {"FIDONET=QUILO.TAG"}}, ZonesSection()}},
        {"a group keeps a file it has; an empty one gets QUILO.TAG",
         {"DESC A1 1 LOCAL", "DESC A2 2 EMPTY", "DESC A3 3 NEW"},
         {"E NOTHING X.TAG"},
         {{"Group", {"local=OWN.TAG", "EMPTY="}}},
         {{"Group", {"local=OWN.TAG", "EMPTY=QUILO.TAG", "NEW=QUILO.TAG"}}, ZonesSection()}},
        {"an equal file keeps its case, the key takes the area's",
         {"DESC NL.GARDEN 1 X", "DESC NL.COOKING 2 X"},
         {"E GARDEN GARDEN.TAG", "e cooking cooking.tag"},
         {{"Echo", {"nl.garden=Garden.Tag", "nl.cooking=old.tag", "NL.CHAT=CHAT.TAG"}}},
         {{"Echo", {"NL.GARDEN=Garden.Tag", "NL.COOKING=COOKING.TAG", "NL.CHAT=CHAT.TAG"}},
          {"Group", {"X=QUILO.TAG"}},
          ZonesSection()}},
        {"a group rule without a file leaves the group its default",
         {"DESC A1 1 FIDONET"},
         {"G FIDO", "G FIDONET NET.TAG", "G FIDO"},
         {},
         {{"Group", {"FIDONET=QUILO.TAG"}}, ZonesSection()}},
        {"group rules are tried on the area too",
         {"DESC NL.GARDEN 1 FIDONET"},
         {"g GARDEN g.tag"},
         {},
         {{"Echo", {"NL.GARDEN=G.TAG"}}, {"Group", {"FIDONET=QUILO.TAG"}}, ZonesSection()}},
        {"trimmed rules, comments, and an empty rule that matches nothing",
         {"DESC NL.GARDEN 1 FIDONET", "DESC NL.CHAT 2 FIDONET"},
         {"   % E CHAT CHAT.TAG", "  E GARDEN garden.tag  ", "%E NL NL.TAG", "", "\t"},
         {},
         {{"Echo", {"NL.GARDEN=GARDEN.TAG"}}, {"Group", {"FIDONET=QUILO.TAG"}}, ZonesSection()}},
        // ";NET=QUILO.TAG" would be a comment line that no lookup finds: it is not written.
        {"a group that no lookup could find is not written",
         {"DESC NL.CHAT 1;NET"},
         {"E GARDEN GARDEN.TAG", "E COOKING COOKING.TAG"},
         {},
         {ZonesSection()}},
        // The area's entry "[Group]=G]" would be a header ahead of the real section, which
        // the group lookup would then find: it is not written, and the group keeps its file.
        {"an area that no lookup could find changes no other section",
         {"DESC [Group] 1 NET"},
         {"E NOTHING X.TAG", "E GROUP G]"},
         {{"Echo", {}}, {"Group", {"NET=OWN.TAG"}}},
         {{"Echo", {}}, {"Group", {"NET=OWN.TAG"}}, ZonesSection()}},
        {"a lone empty rule still gives groups their default",
         {"DESC NL.CHAT 1 FIDONET"},
         {""},
         {},
         {{"Group", {"FIDONET=QUILO.TAG"}}, ZonesSection()}},
        {"DESC in any case, but not after a blank",
         {"desc NL.GARDEN 1 FIDONET", " DESC NL.GARDEN2 2 LOCAL"},
         {"E GARDEN GARDEN.TAG"},
         {},
         {{"Echo", {"NL.GARDEN=GARDEN.TAG"}}, {"Group", {"FIDONET=QUILO.TAG"}}, ZonesSection()}},
        {"the zones replace their values and keep other entries",
         {"% nothing"},
         {},
         {{"Zones", {"2=Old Europe", "999=Mars"}}},
         {{"Zones",
           {"2=Europe", "999=Mars", "1=Usa", "3=Australia", "4=Latin America", "5=Africa",
            "6=Asia", "77=LifeNet", "115=PascalNet"}}}},
    };
    for (const Case& c : cases) {
        WriteTmCfg(c.tm_cfg);
        // The cases share one working directory, so the rules of the case before have to be
        // removed. An empty list is not the same as a list with one empty line: the latter still
        // creates SETUP.CFG, and that alone is enough to give groups their default file.
        if (c.rules.empty())
            std::remove((work + "SETUP.CFG").c_str());
        else
            WriteRules(c.rules);
        // Rewritten for each case, or entries stored by the previous run would still be there and
        // change the result.
        WriteSetUpIni(c.before);
        std::string crc = Fingerprint(mail + "TM.CFG");
        RunResult result = Update();
        EXPECT_EQ(result.exit_code, 0) << c.what;
        EXPECT_EQ(result.out, UpdateHead()) << c.what;
        // None of these TM.CFG texts has a COLORS line, hence the default colours.
        EXPECT_EQ(Ini(), ExpectedIni({}, c.after, crc)) << c.what;
    }
}

// TM.CFG and SETUP.CFG with the line ends of DOS, Linux or old Macs, or a mix, scan alike;
// nothing behind an end mark counts.
TEST_F(TermailScanTest, EveryFormOfLineEndsScansAlike) {
    // The colours 24, 28 and 8 all differ from the defaults, so a COLORS line that is missed in
    // one of the forms shows up in the result.
    const std::vector<std::string> tm_cfg =
        Join({{"COLORS 31 30 24 112 7 15 14 28 8 79"}, UserBlock("1", "Jan", "2:280/1", "jan@example.nl"),
              {"DESC GARDEN_NL x FIDONET"}});
    // The second argument is the line that stands behind the end mark. Its area would match the
    // GARDEN rule and add an entry to "Echo" if it were read.
    const std::vector<LineEndForm> config_forms = LineEndForms(tm_cfg, "DESC GARDEN_HIDDEN 9 FIDONET");
    const std::vector<LineEndForm> rule_forms =
        LineEndForms({"G FIDO FIDO.TAG", "E GARDEN GARDEN.TAG"}, "E GARDEN HIDDEN.TAG");
    // The user section leads because its block stands before the DESC line, and "Group" precedes
    // "Echo" because the G rule is the first rule.
    const std::vector<IniSection> after = {
        {"User_1", {"Name=Jan", "Address=2:280/1", "Email=jan@example.nl"}},
        {"Group", {"FIDONET=FIDO.TAG"}},
        {"Echo", {"GARDEN_NL=GARDEN.TAG"}},
        ZonesSection(),
    };
    // Both files take form i in the same run, and only the first list is checked for its length,
    // so the two lists must have equally many forms.
    for (std::size_t i = 0; i < config_forms.size(); ++i) {
        WriteFileBytes(mail + "TM.CFG", config_forms[i].bytes);
        WriteFileBytes(work + "SETUP.CFG", rule_forms[i].bytes);
        WriteSetUpIni();
        std::string crc = Fingerprint(mail + "TM.CFG");
        RunResult result = Update();
        EXPECT_EQ(result.exit_code, 0) << config_forms[i].label;
        EXPECT_EQ(result.out, UpdateHead()) << config_forms[i].label;
        EXPECT_EQ(Ini(), ExpectedIni({"24", "28", "8"}, after, crc)) << config_forms[i].label;
    }
}

// The ten lines after "USER" are taken by position, whatever their labels say. The id becomes part
// of the section name with its case kept, as in "User_Sysop".
TEST_F(TermailScanTest, UserBlocksTakeTheirLinesFromColumnThirteen) {
    struct Case {
        const char* what;
        std::vector<std::string> tm_cfg;
        std::vector<IniSection> after;
    };
    // In the last case "DESC NL.GARD" fills the first 12 columns, which leaves "EN1 1 FIDONET" as
    // the name. The COLORS line and "USER 3" are swallowed as lines two and three, so the colours
    // stay and no User_3 appears. Line ten gives the e-mail "NL x FIDONET" and is then scanned
    // again as a DESC line, which adds GARDEN_NL.
    const Case cases[] = {
        {"a whole block",
         UserBlock("1", "Jan de Vries", "2:512/100.1", "jan@example.nl"),
         {{"User_1", {"Name=Jan de Vries", "Address=2:512/100.1", "Email=jan@example.nl"}},
          ZonesSection()}},
        {"a line shorter than 13 characters gives an empty value; past the end all are empty",
         {"user Sysop", "   Name", "   Address  2:512/1"},
         {{"User_Sysop", {"Name=", "Address=2:512/1", "Email="}}, ZonesSection()}},
        // The lines of the block are not looked at, but the e-mail line is, for DESC.
        {"the e-mail line is still a DESC line",
         Join({{"USER 2", "DESC NL.GARDEN1 1 FIDONET", "COLORS 1 2 3 4 5 6 7 8 9", "USER 3"},
               {"", "", "", "", "", ""},
               {"DESC GARDEN_NL x FIDONET"}}),
         {{"User_2", {"Name=EN1 1 FIDONET", "Address= 4 5 6 7 8 9", "Email=NL x FIDONET"}},
          {"Echo", {"GARDEN_NL=GARDEN.TAG"}},
          {"Group", {"FIDONET=QUILO.TAG"}},
          ZonesSection()}},
    };
    // One rule file serves all cases; only the last one has a DESC line on which it can act.
    WriteRules({"E GARDEN GARDEN.TAG"});
    for (const Case& c : cases) {
        WriteTmCfg(c.tm_cfg);
        WriteSetUpIni();
        std::string crc = Fingerprint(mail + "TM.CFG");
        RunResult result = Update();
        EXPECT_EQ(result.exit_code, 0) << c.what;
        EXPECT_EQ(Ini(), ExpectedIni({}, c.after, crc)) << c.what;
    }
}

TEST_F(TermailScanTest, RulesBeyondTheHundredthAreIgnoredWithOneNotice) {
    std::vector<std::string> rules;
    // The "X" closes the number, so that the pattern for area 1 is not found inside AREA100X.
    for (int i = 1; i <= 100; ++i) rules.push_back("E AREA" + std::to_string(i) + "X R" + std::to_string(i) + ".TAG");
    rules.push_back("% a comment does not count");
    // This is rule 101 and the next is rule 102. As the later of two matching rules wins, AREA1X
    // would get LATE.TAG if the limit let this one through. Two rules too many must still give a
    // single notice.
    rules.push_back("E AREA1X LATE.TAG");
    rules.push_back("E AREA2X LATE.TAG");
    WriteRules(rules);
    WriteTmCfg({"DESC AREA1X 1 G", "DESC AREA100X 2 G"});
    // The empty "Echo" section has to be filled where it stands, not followed by a second one.
    WriteSetUpIni({{"Echo", {}}});
    std::string crc = Fingerprint(mail + "TM.CFG");

    RunResult result = Update();

    EXPECT_EQ(result.exit_code, 0);
    // The notice comes between the two parts of UpdateHead, so the output is spelled out here: the
    // rules are read before the search for the TerMail settings is announced.
    EXPECT_EQ(result.out, kBanner + "TM.CFG is changed. Updating QUILO.INI...\n" + kBox +
                              " SETUP.CFG holds more than 100 rules: the rest are ignored\n" +
                              kSearching);
    EXPECT_EQ(Ini(), ExpectedIni({}, {{"Echo", {"AREA1X=R1.TAG", "AREA100X=R100.TAG"}},
                                      {"Group", {"G=QUILO.TAG"}}, ZonesSection()},
                                 crc));
}

TEST_F(TermailScanTest, LinesLongerThan255CharactersAreReadAsTheirFirst255) {
    // What stands beyond character 255 is skipped, never read as a line of its own.
    std::string long_line = "DESC NL.GARDEN 1 FIDONET ";
    // The text so far has 25 characters and ends in a blank, so the 230 characters of filler form
    // a word of their own and the group stays FIDONET. What is appended next starts at character
    // 256.
    long_line.resize(255, 'x');
    // Read as a separate line, this would match the GARDEN rule and add both LEAKGARDEN and the
    // group LEAKED.
    long_line += "DESC LEAKGARDEN 3 LEAKED";
    WriteTmCfg({long_line, "DESC NL.CHAT 2 LOCAL"});
    WriteRules({"E GARDEN GARDEN.TAG", "E CHAT CHAT.TAG"});
    WriteSetUpIni();
    std::string crc = Fingerprint(mail + "TM.CFG");

    RunResult result = Update();

    EXPECT_EQ(result.exit_code, 0);
    // NL.CHAT proves that reading resumes at the next real line after the skipped rest.
    EXPECT_EQ(Ini(), ExpectedIni({}, {{"Echo", {"NL.GARDEN=GARDEN.TAG", "NL.CHAT=CHAT.TAG"}},
                                      {"Group", {"FIDONET=QUILO.TAG", "LOCAL=QUILO.TAG"}},
                                      ZonesSection()},
                                 crc));
}

}  // namespace
