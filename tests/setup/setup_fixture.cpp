/*
 * Lays out a temporary directory tree for the setup program, writes its input files there, runs
 * it, and builds the QUILO.INI text that a test expects back. SetUp stores the three paths that
 * the Write methods and Run share, so it has to come first. A test then writes TM.CFG, takes its
 * Fingerprint, calls Run and compares the file on disk with IniText of the expected sections. The
 * comparison is by bytes, so the order of sections and lines counts as much as their content.
 */
#include "tests/setup/setup_fixture.h"

#include <sys/stat.h>

#include <cstdint>
#include <ctime>

std::string IniText(const std::vector<IniSection>& sections) {
    std::string text;
    for (const IniSection& section : sections) {
        // Text is empty only before the first section, so two sections A and B without lines give
        // "[A]", an empty line, then "[B]".
        if (!text.empty()) text += "\r\n";
        text += CrLfLines({"[" + section.name + "]"});
        text += CrLfLines(section.lines);
    }
    return text;
}

IniSection SettingsSection(const SettingsValues& v) {
    return {"Settings",
            {"Rev=" + v.rev, "RevBar=" + v.rev_bar, "RevHigh=" + v.rev_high, "Marker=.!.",
             "TermailPath=" + v.termail_path, "TerMailCRC=" + v.crc, "MaxTagLines=2000",
             "YourTown=" + v.town, "YourCountry=" + v.country, "HomePage=" + v.home_page,
             "Def=QUILO 1.12", "RandomFile=", "Tearline=TRUE", "LearnMode=TRUE",
             "AllowLongTaglines=TRUE", "MsgScan=TRUE",
             "AddToTearline=Have a nice {DAY}, {FIRSTNAME}!", "TagWrap=75", "DefTearLine=___"}};
}

IniSection SpecialDaysSection() {
    return {"SpecialDays",
            {"Xmas=Merry Xmas to {FIRSTNAME}!", "NewYear=Happy {YEAR}, {FIRSTNAME}!",
             "Easter=Did you find any eggs, {FIRSTNAME}?"}};
}

IniSection ZonesSection() {
    return {"Zones",
            {"1=Usa", "2=Europe", "3=Australia", "4=Latin America", "5=Africa", "6=Asia",
             "77=LifeNet", "115=PascalNet"}};
}

std::string Fingerprint(const std::string& path) {
    struct stat info;
    // A file that is not there gives the same "0" that SettingsValues has as its default crc.
    if (stat(path.c_str(), &info) != 0) return "0";
    std::tm local;
    // The stamp is in local time, so the result depends on the time zone as well as on the file.
    localtime_r(&info.st_mtime, &local);
    // Only the time-of-day half of the stamp reaches the low 16 bits of the product.
    std::uint32_t time_word = static_cast<std::uint32_t>(local.tm_hour << 11 | local.tm_min << 5 |
                                                         local.tm_sec / 2);
    // Overflow of the 32-bit product is harmless, as it leaves the low 16 bits intact. For 100
    // bytes at 12:30:10 the time word is 24576 + 960 + 5 = 25541, the product 2554100, its low 16
    // bits 63732, and the signed result "-1804".
    std::uint32_t product = static_cast<std::uint32_t>(info.st_size) * time_word;
    return std::to_string(static_cast<std::int16_t>(product & 0xFFFF));
}

std::string UpperAscii(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

void SetupTest::SetUp() {
    program = root / "prog/";
    mail = root / "mail/";
    work = root / "work/";
    MakeDirectory(program);
    MakeDirectory(mail);
    MakeDirectory(work);
    CopyPrograms(program, {"setup"});
}

RunResult SetupTest::Run(const std::string& input, std::vector<std::string> args) {
    ProgramRun run;
    run.args = std::move(args);
    run.input = input;
    run.cwd = work;
    run.timeout_seconds = 60;
    return RunProgram(program + "setup", run);
}

void SetupTest::WriteIni(const std::vector<IniSection>& sections) {
    WriteFileBytes(program + "QUILO.INI", IniText(sections));
}

void SetupTest::WriteSetUpIni(const std::vector<IniSection>& more_sections) {
    // Colours and crc keep their defaults, so a test sees at once whether a run has stored new
    // ones.
    SettingsValues values;
    values.termail_path = StoredMailPath();
    values.town = "Tilburg";
    values.country = "The Netherlands";
    std::vector<IniSection> sections{SettingsSection(values)};
    sections.insert(sections.end(), more_sections.begin(), more_sections.end());
    WriteIni(sections);
}

void SetupTest::WriteRules(const std::vector<std::string>& lines) {
    WriteFileBytes(work + "SETUP.CFG", CrLfLines(lines));
}

void SetupTest::WriteTmCfg(const std::vector<std::string>& lines) {
    WriteFileBytes(mail + "TM.CFG", CrLfLines(lines));
}

std::string SetupTest::UpdateHead() {
    return kBox + " Setup Utility for QUILO\n" + "TM.CFG is changed. Updating QUILO.INI...\n" + kBox +
           " Searching for TerMail settings\n";
}

std::string LiveQuestion(const std::string& value) {
    return "Do you live in \"" + value + "\"? (y/n) ";
}
