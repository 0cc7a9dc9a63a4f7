// SETUP run for real under ordinary Linux names: the mail reader's directory is typed as
// users name theirs and used whole, up to the longest that the names built of it hold; a
// longer one is said so and asked for again, and a setting whose path does not fit is kept.
#include <string>
#include <vector>

#include "tests/setup/setup_fixture.h"

namespace {

class LinuxNamesTest : public SetupTest {
protected:
    // Town and country stored, no mail directory yet: the run asks for it.
    void WriteNewIni() {
        SettingsValues stored;
        stored.town = "Tilburg";
        stored.country = "The Netherlands";
        WriteIni({SettingsSection(stored)});
    }

    static std::string Questions() {
        return kBanner + LiveQuestion("Tilburg") + "Y\n" + LiveQuestion("The Netherlands") + "Y\n" +
               kHomePageQuestion + "N\n";
    }
};

const std::vector<std::string> kConfig = {"COLORS 1 2 3 4 5 6 7 8 9", "AfterEdit C:\\TM\\SPELL.EXE"};

// Mail directories below the test's root, and whether they can be typed: the console takes
// typed UTF-8 as code page 437, so a name with UTF-8 letters comes only from the settings.
struct MailName {
    std::string label, name;
    bool typed;
};

std::vector<MailName> MailNames(std::size_t root_length) {
    // root + "/" + name + "/": TermailPath of the longest that "MSGINFO.SYS" still fits.
    return {
        {"long names", "mail-reader-of-someone/messages", true},
        {"several dots", "mail.d/v2.0.1", true},
        {"deeper than DOS's", std::string(60, 'a') + "/" + std::string(60, 'b'), true},
        {"the longest", std::string(244 - root_length - 2, 'm'), true},
        {"UTF-8 names", "post-f\xC3\xBCr-piet/\xC3\xB1" "and\xC3\xBA", false},
    };
}

TEST_F(LinuxNamesTest, ATypedMailDirectoryIsUsedWhole) {
    for (const auto& [label, name, typed] : MailNames(root.path.size())) {
        if (!typed) continue;
        const std::string directory = root / name;  // typed without its separator
        MakeDirectory(directory);
        WriteFileBytes(directory + "/TM.CFG", CrLfLines(kConfig));
        WriteNewIni();
        RunResult result = Run("YYN" + directory + "\n" + "Y");
        EXPECT_EQ(result.exit_code, 0) << label;
        EXPECT_EQ(result.out, Questions() + kPathPrompt + kHookQuestion + "Y\n" + kHooked + kSearching + kClosing)
            << label;
        EXPECT_EQ(ReadFileBytes(directory + "/QUILO.CFG"), CrLfLines(kConfig)) << label;
        EXPECT_EQ(ReadFileBytes(directory + "/TM.CFG"),
                  CrLfLines({"COLORS 1 2 3 4 5 6 7 8 9", "AfterEdit " + program + "quilo"}))
            << label;
        EXPECT_NE(Ini().find("\r\nTermailPath=" + std::string(directory + "/") + "\r\n"), std::string::npos)
            << label;
    }
}

TEST_F(LinuxNamesTest, AStoredMailDirectoryIsUsedWhole) {
    for (const auto& [label, name, typed] : MailNames(root.path.size())) {
        const std::string directory = root / name + "/";
        MakeDirectory(directory);
        WriteFileBytes(directory + "TM.CFG", CrLfLines(kConfig));
        SettingsValues stored;
        stored.termail_path = UpperAscii(directory);
        WriteIni({SettingsSection(stored)});
        RunResult result = Update();
        EXPECT_EQ(result.exit_code, 0) << label;
        EXPECT_EQ(result.out, UpdateHead()) << label;
        const std::string ini = Ini();
        EXPECT_NE(ini.find("\r\nTerMailCRC=" + Fingerprint(directory + "TM.CFG") + "\r\n"), std::string::npos)
            << label;
        EXPECT_NE(ini.find("[Settings]\r\nRev=3\r\nRevBar=9\r\nRevHigh=8\r\n"), std::string::npos) << label;
    }
}

TEST_F(LinuxNamesTest, AMailDirectoryTooLongForItsNamesIsAskedForAgain) {
    const std::string too_long = root / std::string(245 - root.path.size() - 2, 'm');
    MakeDirectory(too_long);
    WriteFileBytes(too_long + "/TM.CFG", CrLfLines(kConfig));
    WriteTmCfg(kConfig);
    WriteNewIni();
    const std::string mail_without_slash = mail.substr(0, mail.size() - 1);
    RunResult result = Run("YYN" + too_long + "\n" + mail_without_slash + "\n" + "N");
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.out, Questions() + kPathPrompt + kBox + " The TerMail path is longer than 244 characters: " +
                              too_long + "/\n" + kPathPrompt + kHookQuestion + "N\n" + kSearching + kClosing);
    EXPECT_EQ(ReadFileBytes(too_long + "/TM.CFG"), CrLfLines(kConfig));
    EXPECT_NE(Ini().find("\r\nTermailPath=" + StoredMailPath() + "\r\n"), std::string::npos);
}

// Update mode: a stored path too long for its names ends the run with a line that names it
// whole; so does a TM.CFG missing under the longest path that fits.
TEST_F(LinuxNamesTest, AStoredMailDirectoryIsNamedWholeWhenItFails) {
    const std::string longest = root / std::string(244 - root.path.size() - 2, 'm') + "/";
    const std::string too_long = root / std::string(245 - root.path.size() - 2, 'm') + "/";
    const std::vector<std::pair<std::string, std::string>> cases = {
        {too_long, "The TerMail path is longer than 244 characters: " + std::string(too_long)},
        {longest, "Can not open " + std::string(longest) + "TM.CFG: path not found"},  // the directory is not there
    };
    for (const auto& [path, failure] : cases) {
        SettingsValues stored;
        stored.termail_path = path;
        WriteIni({SettingsSection(stored)});
        RunResult result = Update();
        EXPECT_EQ(result.exit_code, 255) << path.size();
        const std::string line = kBox + " Error: " + failure + "\n";
        EXPECT_EQ(result.err, line) << path.size();
    }
}

// A random-line file whose path in the program directory would not fit a text is never
// tried cut: the run says so and writes the setting back as it stood.
TEST_F(LinuxNamesTest, ARandomFileTooLongForTheProgramDirectoryIsKept) {
    WriteTmCfg(kConfig);
    const std::string name(256 - program.size(), 'r');
    SettingsValues stored;
    stored.termail_path = StoredMailPath();
    IniSection settings = SettingsSection(stored);
    for (std::string& line : settings.lines)
        if (line == "RandomFile=") line += name;
    WriteIni({settings});
    RunResult result = Update();
    EXPECT_EQ(result.exit_code, 0);
    const std::string head = kBanner + kBox + " Path too long for the random-line file, kept as it stands: " + name + "\n";
    EXPECT_EQ(result.out.substr(0, head.size()), head);
    EXPECT_NE(Ini().find("\r\nRandomFile=" + name + "\r\n"), std::string::npos);
}

}  // namespace
