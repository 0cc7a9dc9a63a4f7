// A program directory with setup, a mail reader directory and a working directory, for runs
// of the set-up program as a black box; and the expected QUILO.INI built section by section.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/support/mailer_fixture.h"
#include "tests/support/program_run.h"

inline const std::string kUpdateCode = "74185296374";
// The status character FEh as the console prints it.
inline const std::string kBox = "\xE2\x96\xA0";

struct IniSection {
    std::string name;
    std::vector<std::string> lines;
};
// The file as the settings store writes it: CR LF lines, an empty line before every header
// but the first.
std::string IniText(const std::vector<IniSection>& sections);

// Section "Settings" as SaveSettings writes it, in its order.
struct SettingsValues {
    std::string rev = "23", rev_bar = "7", rev_high = "27";
    std::string termail_path;
    std::string crc = "0";
    std::string town = "No town defined";
    std::string country = "No country defined";
    std::string home_page;
};
IniSection SettingsSection(const SettingsValues& values);
IniSection SpecialDaysSection();  // the three default texts
IniSection ZonesSection();

// The fingerprint that the settings take of a file: size times the packed DOS stamp, low
// 16 bits, signed, as decimal text.
std::string Fingerprint(const std::string& path);

// Upper-cased a..z, as older versions stored TermailPath.
std::string UpperAscii(std::string text);

class SetupTest : public ::testing::Test {
protected:
    TempDir root;
    std::string program;  // with a trailing "/"
    std::string mail;     // the mail reader's directory, with a trailing "/"
    std::string work;     // the working directory (SETUP.CFG), with a trailing "/"

    void SetUp() override;

    RunResult Run(const std::string& input, std::vector<std::string> args = {});
    RunResult Update() { return Run("", {kUpdateCode}); }

    void WriteIni(const std::vector<IniSection>& sections);
    // A settings file as an earlier set-up run left it, pointing at the mail directory.
    void WriteSetUpIni(const std::vector<IniSection>& more_sections = {});
    void WriteRules(const std::vector<std::string>& lines);
    void WriteTmCfg(const std::vector<std::string>& lines);

    std::string Ini() const { return ReadFileBytes(program + "QUILO.INI"); }
    std::string TmCfg() const { return ReadFileBytes(mail + "TM.CFG"); }
    std::string QuiloCfg() const { return ReadFileBytes(mail + "QUILO.CFG"); }
    std::string StoredMailPath() const { return mail; }
    // What update mode prints before anything goes wrong.
    static std::string UpdateHead();
};

// The texts of the interactive run, as printed.
std::string LiveQuestion(const std::string& value);  // the town and country question
inline const std::string kTownPrompt = "Enter your town (e.g. Tilburg, enter to exit): ";
inline const std::string kCountryPrompt =
    "Enter your country (e.g. The Netherlands, enter to exit): ";
inline const std::string kHomePageQuestion = "Do have a homepage ? (y/n) ";
inline const std::string kUrlPrompt = "Enter your URL (Enter to exit): ";
inline const std::string kPathPrompt = "Path to Termail (enter to exit): ";
inline const std::string kHookQuestion = "Edit TM.CFG?(y/n) ";
inline const std::string kBanner = kBox + " Setup Utility for QUILO\n";
inline const std::string kSearching = kBox + " Searching for TerMail settings\n";
inline const std::string kHooked = kBox + " TM.CFG is updated\n";
inline const std::string kCancelled = kBox + " Setup cancelled\n";
inline const std::string kClosing =
    kBox + " Ini file written\n\nQUILO is now ready to add some tags to your messages.\n" +
    "Just start TerMail and write some messages. After editting QUILO pops up.\n";
