// Special days, on a faked clock: the day's text takes the tearline's place, the tearline is
// forced on, and the user's own text stays in the file.
#include "tests/popup/popup_fixture.h"

namespace {

// The settings switch the user's own tearline off, so a tearline found in the message can only
// come from a special day.
class SpecialDayTest : public PopupTest {
protected:
    // Starts quilo as faketime's child with the date as faketime's first argument, so the faked
    // clock applies to that run alone. The Enter on its input picks the first tagline.
    RunResult RunOn(const std::string& date) {
        ProgramRun run;
        run.args = {date, program + "quilo"};
        run.argv0 = "faketime";
        run.input = Key::kEnter;
        run.cwd = root.path;
        return RunProgram("/usr/bin/faketime", run);
    }
    void SetUp() override {
        PopupTest::SetUp();
        WriteIni({"AddToTearline=my own text", "Tearline=FALSE", "MsgScan=FALSE"},
                 {{"[SpecialDays]", "Xmas=Merry Xmas to {FIRSTNAME}!",
                   "Easter=Did you find any eggs, {FIRSTNAME}?", "NewYear=Happy {YEAR}"}});
    }
};

struct Day {
    const char* date;
    const char* tearline;  // empty: no tearline
};

TEST_F(SpecialDayTest, TheDaysTextReplacesTheTearlineText) {
    if (!PathExists("/usr/bin/faketime")) GTEST_SKIP() << "faketime is not installed";
    const Day days[] = {
        {"2026-12-25 10:00:00", "Merry Xmas to Piet!"},
        {"2026-12-26 10:00:00", "Merry Xmas to Piet!"},
        {"2026-04-06 10:00:00", "Did you find any eggs, Piet?"},  // Easter Monday
        {"2027-01-01 10:00:00", "Happy 2027"},
        {"2026-12-24 10:00:00", ""},
    };
    std::string original = Message();
    for (const Day& day : days) {
        // A run appends to the message, so it is put back first and the comparison below sees one
        // run's lines only.
        WriteMessage(original);
        RunResult result = RunOn(day.date);
        ASSERT_EQ(result.exit_code, 0) << day.date << result.out;
        std::string tear = *day.tearline ? "___ QUILO 1.12 " + std::string(day.tearline) + "\r\n" : "";
        EXPECT_EQ(Message(), original + "\r\n.!. First tagline\r\n" + tear) << day.date;
        std::string ini = ReadFileBytes(program + "QUILO.INI");
        EXPECT_NE(ini.find("AddToTearline=my own text\r\n"), std::string::npos) << day.date << ini;
        if (*day.tearline) {
            EXPECT_NE(ini.find("Tearline=TRUE\r\n"), std::string::npos) << day.date;
        }
        // A special day leaves Tearline=TRUE in the settings. Without fresh ones, 24 December,
        // which expects no tearline, would inherit the one switched on for 1 January.
        SetUp();
    }
}

}  // namespace
