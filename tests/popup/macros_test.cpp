// Macro expansion over the run's records, in process.
#include <gtest/gtest.h>

#include "popup/macros.h"
#include "popup/run_record.h"
#include "settings/settings.h"
#include "util/calendar.h"
#include "util/country.h"
#include "util/transforms.h"

namespace {

class MacrosTest : public ::testing::Test {
protected:
    PopupRunRecord run;
    SettingsRecord settings;

    void SetUp() override {
        run.MessageInfo.Receiver = "Piet van Jansen";
        run.MessageInfo.Subject = "About taglines";
        run.MessageInfo.ReceiverAddress = "2:280/5678";
        settings.Name = "Jan de Vries";
        settings.Address = "2:280/1234";
        settings.Def = "QUILO 1.12";
        settings.YourTown = "Tilburg";
        run.Calendar.CountryInfo.date_order = 1;
        run.Calendar.CountryInfo.date_separator = '-';
        run.Calendar.NameLanguage = NameLanguageFor(31);
        run.Calendar.Today = DateToDay(5, 1, 1998);
    }

    Text Expand(const Text& text) const { return ExpandMacros(text, run, settings); }
};

struct Expansion {
    const char* text;
    const char* expected;
};

TEST_F(MacrosTest, ExpandsEveryNameInAnyCase) {
    run.Scan.QuotePercent = 25;
    const Expansion cases[] = {
        {"{FIRSTNAME}", "Piet"},
        {"{firstname}", "Piet"},
        {"{LastName}", "van Jansen"},
        {"{INITIAL}", "PvJ"},
        {"{QUOTE}", "25%"},
        {"{YOU} and {YOURADDRESS}", "Jan de Vries and 2:280/1234"},
        {"{YOURFIRSTNAME}/{YOURLASTNAME}/{YOURINITIAL}", "Jan/de Vries/JdV"},
        {"{ADDRESS}", "2:280/5678"},
        {"{FULLDATE}", "Maandag, 5-Jan-1998"},
        {"{CURRENTDATE}", "5-Jan-1998"},
        {"{DAY} {MONTH} {YEAR}", "Maandag Januari 1998"},
        {"{UNKNOWN} {YOURTOWN}", "{UNKNOWN} Tilburg"},
        {"{no macro} here", "{no macro} here"},
        {"no braces {FIRSTNAME", "no braces {FIRSTNAME"},
        {"{DEF}", "QUILO 1.12"},
        {"{FULLNAME}: {SUBJECT}", "Piet van Jansen: About taglines"},
        {"{YOURCOUNTRY}|{YOUREMAIL}|{YOURHOMEPAGE}", "Nederland|jan@example.nl|www.example.nl"},
        {"{ZONE} to {YOURZONE}", "2:280/5678@fidonet to 2:280/1234@fidonet"},
        {"{MILLENIUM} days", "726 days"},
    };
    settings.YourCountry = "Nederland";
    settings.Email = "jan@example.nl";
    settings.HomePage = "www.example.nl";
    settings.ToZone = "2:280/5678@fidonet";
    settings.FromZone = "2:280/1234@fidonet";
    for (const auto& c : cases) EXPECT_EQ(Expand(c.text).Str(), c.expected) << c.text;
}

TEST_F(MacrosTest, CurrentTimeIsTheClockAtTheExpansion) {
    run.Calendar.CountryInfo.time_separator = ':';
    for (int attempt = 0; attempt < 3; ++attempt) {
        Text before = TimeText(':');
        Text expanded = Expand("at {CURRENTTIME}");
        if (!(before == TimeText(':'))) continue;  // the second turned during the expansion
        EXPECT_EQ(expanded.Str(), "at " + before.Str());
        return;
    }
}

TEST_F(MacrosTest, AValueHoldingAMacroIsExpandedToo) {
    settings.Def = "by {YOU}";
    EXPECT_EQ(Expand("{DEF}").Str(), "by Jan de Vries");
}

TEST_F(MacrosTest, AValueHoldingItsOwnNameEndsWithTheNameAsLiteralText) {
    settings.Def = "again {DEF}";
    EXPECT_EQ(Expand("{DEF}").Str(), "again {DEF}");
    run.MessageInfo.Subject = "Re: {subject}";
    EXPECT_EQ(Expand("{SUBJECT}!").Str(), "Re: {subject}!");
}

TEST_F(MacrosTest, ValuesNamingEachOtherEnd) {
    settings.Def = "[{SUBJECT}]";
    run.MessageInfo.Subject = "<{DEF}>";
    Text result = Expand("{DEF}");
    EXPECT_EQ(result.Str(), "[<{DEF}>]");
}

TEST_F(MacrosTest, TheResultIsCutAt255) {
    settings.Def = std::string(200, 'd');
    Text result = Expand("{DEF}{DEF}");
    EXPECT_EQ(result.Str(), std::string(255, 'd'));
}

TEST_F(MacrosTest, RandomPicksFromTheSecondLineOnAndNothingWithoutLines) {
    EXPECT_EQ(Expand("[{RANDOM}]").Str(), "[]");
    run.RandomLines.Lines[0] = "never";
    run.RandomLines.Lines[1] = "always";
    run.RandomLines.Count = 2;
    for (int i = 0; i < 20; ++i) EXPECT_EQ(Expand("{RANDOM}{random}").Str(), "alwaysalways");
}

// The first random line is never the value, so a name in it leads nowhere: {RANDOM} brought
// back by another value is expanded again, as it is when that line holds no name.
TEST_F(MacrosTest, TheFirstRandomLineMakesNoCycle) {
    run.RandomLines.Lines[0] = "{ZONE}";
    run.RandomLines.Lines[1] = "a";
    run.RandomLines.Count = 2;
    settings.ToZone = "{RANDOM}";
    EXPECT_EQ(Expand("{RANDOM} {ZONE}").Str(), "a a");
}

// The result is an entry number, not an offset: {YOURADDRESS} stands at the start of its text and
// still gives 13. With several names in a text the lowest number wins, and -1 means that none was
// found.
TEST_F(MacrosTest, FindMacroGivesTheLowestEntry) {
    EXPECT_EQ(FindMacro("{ADDRESS} {FIRSTNAME}"), 1);
    EXPECT_EQ(FindMacro("{YOURADDRESS}"), 13);
    EXPECT_EQ(FindMacro("plain"), -1);
}

}  // namespace
