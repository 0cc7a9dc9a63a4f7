// LoadSettings and SaveSettings on a real settings file in a program directory of the
// test's own, on a day the test sets.
#include <chrono>
#include <ctime>
#include <filesystem>
#include <string>

#include "settings/settings.h"
#include "tests/settings/ini_fixture.h"
#include "util/calendar.h"

namespace {

// Adds a settings record and a day to the store and directory of the base. The day is a member so
// that a test can set it before a load and need not depend on the real date.
class SettingsTest : public IniFileTest {
protected:
    void SetUp() override {
        // The base goes first, since later set-up steps, such as those in FingerprintTest, work in
        // its directory.
        IniFileTest::SetUp();
        settings = SettingsRecord{};
    }

    // Runs a load as a program start would, from a file with just these lines. The record is not
    // reset here, so a test that loads several times and must not see old values assigns a new
    // SettingsRecord first.
    void LoadFrom(const std::string& settings_lines) {
        WriteIni(settings_lines);
        // Without this a second load in the same test would get the entries of the previous file.
        ReleaseIniCache(store);
        LoadSettings(settings, store, Text(directory.path + "/"), today);
    }
    // Reads the entry as the store holds it, including changes not yet committed. It can therefore
    // show what SaveSettings wrote before the file itself changes.
    Text Stored(const char* key) { return Read("Settings", key); }

    SettingsRecord settings;
    DayNumber today = DateToDay(15, 6, 2024);  // an ordinary day
};

TEST_F(SettingsTest, DefaultsWithoutSettingsSection) {
    // The default RandomFile is kept only when the file exists. Without SMILE.TXT the field would
    // be empty, as the row with a blank RandomFile in DerivationsOnLoad shows.
    WriteFileBytes(directory / "SMILE.TXT", "smile\r\n");
    LoadFrom("[Echo]\r\nA=B.TAG\r\n");
    EXPECT_EQ(settings.ProgramPath.Str(), directory.path + "/");
    // The name is kept without an extension, which is enough because the store selects a file by
    // its name part.
    EXPECT_EQ(settings.SettingsFile.Str(), directory.path + "/QUILO");
    EXPECT_EQ(settings.Rev, 23);
    EXPECT_EQ(settings.RevBar, 7);
    EXPECT_EQ(settings.RevHigh, 27);
    EXPECT_EQ(settings.Marker.Str(), ".!.");
    EXPECT_EQ(settings.TermailPath.Str(), "");
    EXPECT_EQ(settings.MaxTagLines, 2000);
    EXPECT_EQ(settings.YourTown.Str(), "No town defined");
    EXPECT_EQ(settings.YourCountry.Str(), "No country defined");
    EXPECT_EQ(settings.HomePage.Str(), "");
    EXPECT_EQ(settings.Def.Str(), "QUILO 1.12");
    EXPECT_EQ(settings.RandomFile.Str(), directory.path + "/SMILE.TXT");
    EXPECT_TRUE(settings.Tearline);
    EXPECT_EQ(settings.DefTearLine.Str(), "___");
    EXPECT_TRUE(settings.AllowLongTaglines);
    EXPECT_TRUE(settings.MsgScan);
    EXPECT_TRUE(settings.LearnMode);
    EXPECT_EQ(settings.AddToTearline.Str(), "Have a nice {DAY}, {FIRSTNAME}!");
    EXPECT_EQ(settings.TagWrap, 75);
    EXPECT_FALSE(settings.SpecialDay);
    EXPECT_FALSE(settings.TermailChanged);
}

TEST_F(SettingsTest, DerivationsOnLoad) {
    WriteFileBytes(directory / "FUN.TXT", "fun\r\n");
    WriteFileBytes(directory / "funnylines.text", "fun\r\n");
    WriteFileBytes(directory / "smileys-and-jokes.txt", "fun\r\n");
    struct Case {
        const char* line;  // one entry of section "Settings"
        // A plain function pointer, so the lambdas assigned to it must capture nothing and must
        // return exactly std::string.
        std::string (*field)(const SettingsRecord&);
        std::string expected;
    };
    auto marker = [](const SettingsRecord& loaded) { return loaded.Marker.Str(); };
    auto termail = [](const SettingsRecord& loaded) { return loaded.TermailPath.Str(); };
    auto random_file = [](const SettingsRecord& loaded) { return loaded.RandomFile.Str(); };
    // The choice by itself would have the type const char*, and the lambda would then not convert
    // to the pointer in Case. The same holds for msg_scan.
    auto tearline = [](const SettingsRecord& loaded) { return std::string(loaded.Tearline ? "TRUE" : "FALSE"); };
    auto msg_scan = [](const SettingsRecord& loaded) { return std::string(loaded.MsgScan ? "TRUE" : "FALSE"); };
    auto rev = [](const SettingsRecord& loaded) { return std::to_string(loaded.Rev); };
    const std::string dir = directory.path + "/";
    // An empty entry is not a missing one: "Marker=" gives "" and "Tearline=" gives FALSE, not the
    // defaults. A path gets a "/" unless it already ends in a slash of either kind. Of RandomFile
    // only the part after the last slash counts, and it is looked up in the program directory
    // without regard to case. A flag is TRUE only for the word true, in any case and with blanks
    // around it, but not with a tab. Rev keeps 16 signed bits, so 40000 becomes 40000 - 65536 =
    // -25536, and text that is no number gives the default.
    const Case cases[] = {
        {"Marker=ABCDE", marker, "ABC"},
        {"Marker=", marker, ""},
        // A directory that is not there is kept as it is stored, in its own case.
        {"TermailPath=c:\\termail", termail, "c:\\termail/"},
        {"TermailPath=/home/jan/termail/", termail, "/home/jan/termail/"},
        {"TermailPath=C:\\TM\\", termail, "C:\\TM\\"},
        {"RandomFile=D:\\OTHER\\FUN.TXT", random_file, dir + "FUN.TXT"},
        {"RandomFile=/elsewhere/fun.txt", random_file, dir + "fun.txt"},
        {"RandomFile=funnylines.text", random_file, dir + "funnylines.text"},
        {"RandomFile=/elsewhere/smileys-and-jokes.txt", random_file, dir + "smileys-and-jokes.txt"},
        {"RandomFile=D:\\OTHER\\MISSING.TXT", random_file, ""},
        {"RandomFile=   ", random_file, ""},  // SMILE.TXT is not there
        {"Tearline= true ", tearline, "TRUE"},
        {"Tearline=yes", tearline, "FALSE"},
        {"Tearline=", tearline, "FALSE"},
        {"Tearline=TRUE\t", tearline, "FALSE"},
        {"MsgScan=False", msg_scan, "FALSE"},
        {"Rev=40000", rev, "-25536"},
        {"Rev=blue", rev, "23"},
    };
    for (const Case& test : cases) {
        // A fresh record, so that a value left by the previous row cannot make this one pass.
        settings = SettingsRecord{};
        LoadFrom(std::string("[Settings]\r\n") + test.line + "\r\n");
        EXPECT_EQ(test.field(settings), test.expected) << test.line;
    }
}

// A RandomFile setting longer than a text would name another file cut (here "fun", which is
// there): it is refused, and the save leaves it in the file as it stands.
TEST_F(SettingsTest, ARandomFileSettingLongerThanATextIsNeverUsedCut) {
    WriteFileBytes(directory / "fun", "fun\r\n");
    // The file that is really meant is there too, so the empty result below comes from the length
    // of the setting and not from a missing file.
    WriteFileBytes(directory / "fun.txt", "fun\r\n");
    // The length is 1 + 250 + 8 = 259, four more than a text holds, and those four are ".txt".
    const std::string value = "/" + std::string(250, 'd') + "/fun.txt";  // cut at 255: ".../fun"
    const std::string line = "RandomFile=" + value;
    LoadFrom("[Settings]\r\n" + line + "\r\n");
    EXPECT_EQ(settings.RandomFile.Str(), "");
    EXPECT_EQ(settings.RandomFileTooLong.Str(), value.substr(0, 255));
    SaveSettings(settings, store);
    EXPECT_EQ(Commit(), 0);
    // The line ends on both sides make this a match of the whole line. A value cut at 255 would
    // not be found.
    EXPECT_NE(ReadIni().find("\r\n" + line + "\r\n"), std::string::npos);

    // Leaving off the first 4 of the 259 characters gives a value of exactly 255 that still ends
    // in "/fun.txt", so it is accepted.
    LoadFrom("[Settings]\r\nRandomFile=" + value.substr(value.size() - 255) + "\r\n");  // 255: whole
    EXPECT_EQ(settings.RandomFile.Str(), directory / "fun.txt");
    // The record was not reset between the two loads, so this also shows that a load clears the
    // field.
    EXPECT_EQ(settings.RandomFileTooLong.Str(), "");
}

// The mail reader's directory is the one found, in its real case: an entry in another case
// (as older versions upper-cased it) loads and saves as the real path, and of "Mail" and
// "mail" the one named exactly is the one used.
TEST_F(SettingsTest, TheMailDirectoryIsLoadedAndSavedInItsRealCase) {
    MakeDirectory(directory / "Host");
    // Mail and mail can only exist side by side where the file system tells letter case apart, so
    // this test needs one that does.
    MakeDirectory(directory / "Mail");
    MakeDirectory(directory / "mail");
    struct CaseOfPath {
        std::string stored;
        std::string loaded;
    };
    // The whole path is put in capitals and not just its last part, so the directories above Host
    // have to be found without regard to case as well.
    std::string upper = directory.path;
    // The inner cast is needed because toupper is undefined for a negative char other than EOF.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Each row is stored path and loaded path. A stored path without a final slash loads with one.
    // The last two rows would be ambiguous without regard to case, and the exact spelling decides.
    for (const CaseOfPath& c : std::vector<CaseOfPath>{{upper + "/HOST/", directory / "Host/"},
                                                        {directory / "host", directory / "Host/"},
                                                        {directory / "mail/", directory / "mail/"},
                                                        {directory / "Mail", directory / "Mail/"}}) {
        SCOPED_TRACE(c.stored);
        LoadFrom("[Settings]\r\nTermailPath=" + c.stored + "\r\n");
        EXPECT_EQ(settings.TermailPath.Str(), c.loaded);
        // Saving straight after the load shows that the corrected path replaces the stored
        // spelling in the file too.
        SaveSettings(settings, store);
        EXPECT_EQ(Commit(), 0);
        EXPECT_NE(ReadIni().find("\r\nTermailPath=" + c.loaded + "\r\n"), std::string::npos) << ReadIni();
    }
}

TEST_F(SettingsTest, SaveWritesTheSectionInItsOrder) {
    WriteFileBytes(directory / "SMILE.TXT", "smile\r\n");
    // Starting from an empty file makes each entry a new one. New entries go to the end of their
    // section, so the order in the file is the order in which SaveSettings writes them.
    LoadFrom("");
    // Set without a final slash: SaveSettings adds it to the entry and also to the record it was
    // given, as the check after the save shows.
    settings.TermailPath = "/tmp/termail";
    settings.AllowLongTaglines = false;
    SaveSettings(settings, store);
    EXPECT_EQ(settings.TermailPath.Str(), "/tmp/termail/") << "the field keeps its case";
    EXPECT_EQ(Commit(), 0);
    EXPECT_EQ(ReadIni(), CrLfLines({
                             "[Settings]",
                             "Rev=23",
                             "RevBar=7",
                             "RevHigh=27",
                             "Marker=.!.",
                             "TermailPath=/tmp/termail/",
                             "TerMailCRC=0",
                             "MaxTagLines=2000",
                             "YourTown=No town defined",
                             "YourCountry=No country defined",
                             "HomePage=",
                             "Def=QUILO 1.12",
                             "RandomFile=" + directory.path + "/SMILE.TXT",
                             "Tearline=TRUE",
                             "LearnMode=TRUE",
                             "AllowLongTaglines=FALSE",
                             "MsgScan=TRUE",
                             "AddToTearline=Have a nice {DAY}, {FIRSTNAME}!",
                             "TagWrap=75",
                             "DefTearLine=___",
                         }));
}

TEST_F(SettingsTest, SaveKeepsOtherSectionsAndEntries) {
    // OwnKey is not among the entries that SaveSettings writes, and [Echo] is another section. A
    // save that rebuilt the section or the file from the record would lose them.
    LoadFrom("[Settings]\r\nYourTown=Tilburg\r\nOwnKey=kept\r\n[Echo]\r\nA=B.TAG\r\n");
    settings.YourTown = "Breda";
    SaveSettings(settings, store);
    // Goes through the same store as the save. The reads below see both without a commit, because
    // they are answered from the cache.
    WriteEchoEntry(settings, store, "GARDEN", "GARDEN.TAG");
    EXPECT_EQ(Stored("YourTown").Str(), "Breda");
    EXPECT_EQ(Stored("OwnKey").Str(), "kept");
    EXPECT_EQ(Read("Echo", "A").Str(), "B.TAG");
    EXPECT_EQ(Read("echo", "garden").Str(), "GARDEN.TAG");
}

TEST_F(SettingsTest, SpecialDays) {
    struct Case {
        int day, month, year;
        const char* special_days;  // lines of section "SpecialDays"
        // Expected both for SpecialDay and for Tearline, since a special day switches the tear
        // line on.
        bool special;
        const char* add_to_tearline;
    };
    const char* all = "Xmas=Merry Xmas!\r\nNewYear=Happy new year!\r\nEaster=Eggs?\r\n";
    // Xmas covers 25 and 26 December, and Easter covers two days as well: Easter Sunday of 2024
    // was 31 March, so 1 April counts and 30 March does not. A day is special only if its own
    // entry has more than blanks in it. The greeting keeps the blanks around it.
    const Case cases[] = {
        {25, 12, 2024, all, true, "Merry Xmas!"},
        {26, 12, 2024, all, true, "Merry Xmas!"},
        {24, 12, 2024, all, false, "mine"},
        {27, 12, 2024, all, false, "mine"},
        {1, 1, 2025, all, true, "Happy new year!"},
        {2, 1, 2025, all, false, "mine"},
        {31, 3, 2024, all, true, "Eggs?"},
        {1, 4, 2024, all, true, "Eggs?"},
        {30, 3, 2024, all, false, "mine"},
        {25, 12, 2024, "NewYear=Happy\r\n", false, "mine"},
        {25, 12, 2024, "Xmas=   \r\n", false, "mine"},
        {25, 12, 2024, "Xmas=  Merry  \r\n", true, "  Merry  "},
        {1, 4, 2024, "xmas=Merry\r\n", false, "mine"},
    };
    for (const Case& test : cases) {
        settings = SettingsRecord{};
        today = DateToDay(test.day, test.month, test.year);
        // Tearline=FALSE in the file means that a TRUE after the load can only come from the
        // special day. In the same way, "mine" shows that no greeting took over.
        LoadFrom(std::string("[Settings]\r\nTearline=FALSE\r\nAddToTearline=mine\r\n[SpecialDays]\r\n") +
                 test.special_days);
        // The greeting lines are part of the label because several rows share the date 25.12.2024.
        std::string date = std::to_string(test.day) + "." + std::to_string(test.month) + "." +
                           std::to_string(test.year) + " " + test.special_days;
        EXPECT_EQ(settings.SpecialDay, test.special) << date;
        EXPECT_EQ(settings.Tearline, test.special) << date;
        EXPECT_EQ(settings.AddToTearline.Str(), test.add_to_tearline) << date;
        // The save treats the two fields differently. The greeting of the day is not written over
        // the user's text, while the tear line is stored as the day has set it.
        SaveSettings(settings, store);
        EXPECT_EQ(Stored("AddToTearline").Str(), "mine") << date << ": the user's own text stays stored";
        EXPECT_EQ(Stored("Tearline").Str(), test.special ? "TRUE" : "FALSE") << date;
    }
}

// The packed DOS stamp of a local time, as the file services report a file's.
std::uint32_t PackedStamp(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    // Bits 9 to 15 hold the years since 1980, bits 5 to 8 the month from 1, and bits 0 to 4 the
    // day. tm_year counts from 1900, hence the 80. For 14 March 2023 this is 43 * 512 + 3 * 32 +
    // 14 = 22126.
    std::uint32_t date = static_cast<std::uint32_t>((local.tm_year - 80) << 9 | (local.tm_mon + 1) << 5 | local.tm_mday);
    // Hours start at bit 11 and minutes at bit 5. Seconds are stored in steps of two, so 15:09:26
    // gives 15 * 2048 + 9 * 32 + 13 = 31021, and 15:09:27 would give the same.
    std::uint32_t time = static_cast<std::uint32_t>(local.tm_hour << 11 | local.tm_min << 5 | local.tm_sec / 2);
    // The time is the low half. FingerprintTest depends on this, because a fingerprint takes only
    // the low 16 bits of the product.
    return date << 16 | time;
}

std::time_t LocalTime(int year, int month, int day, int hour, int minute, int second) {
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    // A negative value lets mktime find out whether daylight saving time applies. A fixed 0 could
    // move a summer time by an hour.
    local.tm_isdst = -1;
    return std::mktime(&local);
}

void SetModified(const std::string& path, std::time_t when) {
    auto system = std::chrono::system_clock::from_time_t(when);
    // The file clock may count from another epoch than the system clock, so the time is converted
    // and not just copied.
    std::filesystem::last_write_time(path, std::chrono::file_clock::from_sys(system));
}

class FingerprintTest : public SettingsTest {
protected:
    void SetUp() override {
        SettingsTest::SetUp();
        MakeDirectory(directory / "termail");
        config = directory / "termail/TM.CFG";
        // The size must stay 1234 as long as a test compares with Expected(), which has that
        // number written into it.
        WriteFileBytes(config, std::string(1234, 'c'));
        stamp_time = LocalTime(2023, 3, 14, 15, 9, 26);
        // Done after the write, because writing the file sets its time to now.
        SetModified(config, stamp_time);
    }
    std::int16_t Expected() const {
        // The low 16 bits of a product depend only on the low 16 bits of its factors, so of the
        // stamp only the time half matters. With 15:09:26 this is 1234 * 31021 = 38279914, and
        // modulo 65536 that leaves 6890. Results from 32768 up become negative in the signed type.
        return static_cast<std::int16_t>(static_cast<std::uint16_t>((1234u * PackedStamp(stamp_time)) & 0xFFFF));
    }
    // Loads with a stored fingerprint chosen by the test, while LoadSettings works out the current
    // one from the file on disk.
    void LoadWithCrc(std::int32_t crc) {
        LoadFrom("[Settings]\r\nTermailPath=" + directory.path + "/termail\r\nTerMailCRC=" +
                 std::to_string(crc) + "\r\n");
    }

    std::string config;
    std::time_t stamp_time = 0;
};

TEST_F(FingerprintTest, SizeTimesStampLow16BitsSigned) {
    EXPECT_EQ(TmCfgFingerprint(Text(config)), Expected());
    EXPECT_EQ(TmCfgFingerprint(Text(directory / "termail/tm.cfg")), Expected()) << "DOS names";
    EXPECT_EQ(TmCfgFingerprint(Text(directory / "termail/NONE.CFG")), 0);
    // 65536 has 16 zero bits at its low end, so the product is 0 in its low 16 bits whatever the
    // stamp is. The new time that this write gives the file therefore does not matter.
    WriteFileBytes(config, std::string(65536, 'c'));
    EXPECT_EQ(TmCfgFingerprint(Text(config)), 0) << "only the low 16 bits of the size count";
}

TEST_F(FingerprintTest, ChangeTest) {
    std::int16_t current = Expected();
    // A stored 0 means that there is no fingerprint to compare with. If the current one were 0
    // too, the row for the same fingerprint would pass without comparing anything, so the test
    // stops here.
    ASSERT_NE(current, 0);
    struct Case {
        const char* name;
        std::int32_t stored;
        bool changed;
    } cases[] = {
        {"no fingerprint stored", 0, false},
        {"same fingerprint", current, false},
        {"other fingerprint", current ^ 0x55, true},
    };
    for (const Case& test : cases) {
        LoadWithCrc(test.stored);
        EXPECT_EQ(settings.TermailChanged, test.changed) << test.name;
        EXPECT_EQ(settings.TerMailCRC, current) << test.name << ": the next save stores the current one";
    }
}

TEST_F(FingerprintTest, DateAloneDoesNotCount) {
    // Taken before stamp_time moves, so it is the fingerprint for the date in 2023.
    std::int16_t before = Expected();
    // Another date with the same time of day changes only the high half of the stamp, which the
    // fingerprint leaves out.
    stamp_time = LocalTime(2025, 11, 2, 15, 9, 26);
    SetModified(config, stamp_time);
    LoadWithCrc(before);
    EXPECT_FALSE(settings.TermailChanged);

    // Two seconds are the smallest step the stamp can show: its seconds part goes from 13 to 14,
    // which adds 1234 to the product.
    SetModified(config, LocalTime(2025, 11, 2, 15, 9, 28));
    LoadWithCrc(before);
    EXPECT_TRUE(settings.TermailChanged) << "the time of day counts";
}

TEST_F(FingerprintTest, MissingConfigurationGivesZero) {
    std::filesystem::remove(config);
    // The stored fingerprint is not 0 and the one for the missing file is, so they differ and this
    // run reports a change.
    LoadWithCrc(Expected());
    EXPECT_TRUE(settings.TermailChanged);
    // The next save stores this 0, and a stored 0 counts as no fingerprint, as the first row of
    // ChangeTest shows.
    EXPECT_EQ(settings.TerMailCRC, 0) << "the change test is off from the next run on";
}

}  // namespace
