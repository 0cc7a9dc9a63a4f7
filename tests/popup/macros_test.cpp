// Macro expansion over the run's records, in process.
#include <gtest/gtest.h>

#include "popup/macros.h"
#include "popup/run_state.h"
#include "settings/settings.h"
#include "util/calendar.h"
#include "util/country.h"
#include "util/transforms.h"

namespace {

// Each test starts from the same records, because the expander reads its values from globals that
// outlive a test. SetUp must replace them whole: a Def or Subject left by an earlier test would
// otherwise turn up in a later expansion.
class MacrosTest : public ::testing::Test {
protected:
    void SetUp() override {
        MessageInfo = MessageInfoRecord{};
        MessageInfo.Receiver = "Piet van Jansen";
        MessageInfo.Subject = "About taglines";
        MessageInfo.ReceiverAddress = "2:280/5678";
        Settings = SettingsRecord{};
        Settings.Name = "Jan de Vries";
        Settings.Address = "2:280/1234";
        Settings.Def = "QUILO 1.12";
        Settings.YourTown = "Tilburg";
        // A count of zero is enough to switch {RANDOM} off; the text in RandomLines may stay from
        // an earlier test.
        RandomLineCount = 0;
        QuotePercent = 0;
        CountryInfo = CountryRecord{};
        CountryInfo.date_order = 1;
        CountryInfo.date_separator = '-';
        NameLanguage = NameLanguageFor(31);
        // The date cases hang on this day, 5 January 1998, a Monday, and on the language chosen
        // above, which gives the names Maandag and Januari. {MILLENIUM} counts from here to 1
        // January 2000: 361 days to the start of 1999 and 365 more make 726.
        Today = DateToDay(5, 1, 1998);
    }
};

struct Expansion {
    const char* text;
    const char* expected;
};

TEST_F(MacrosTest, ExpandsEveryNameInAnyCase) {
    QuotePercent = 25;
    // An unknown name and a brace that is never closed stay in the text as written, while known
    // names around them are still filled in.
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
    // These can be set after the table because it holds plain text; nothing is expanded before the
    // loop.
    Settings.YourCountry = "Nederland";
    Settings.Email = "jan@example.nl";
    Settings.HomePage = "www.example.nl";
    Settings.ToZone = "2:280/5678@fidonet";
    Settings.FromZone = "2:280/1234@fidonet";
    for (const auto& c : cases) EXPECT_EQ(ExpandMacros(c.text).Str(), c.expected) << c.text;
}

TEST_F(MacrosTest, CurrentTimeIsTheClockAtTheExpansion) {
    CountryInfo.time_separator = ':';
    for (int attempt = 0; attempt < 3; ++attempt) {
        // The clock is read on both sides of the expansion. If both readings agree, the expansion
        // must have seen that same time, so the exact text can be compared.
        Text before = TimeText();
        Text expanded = ExpandMacros("at {CURRENTTIME}");
        if (!(before == TimeText())) continue;  // the second turned during the expansion
        EXPECT_EQ(expanded.Str(), "at " + before.Str());
        return;
    }
}

TEST_F(MacrosTest, AValueHoldingAMacroIsExpandedToo) {
    Settings.Def = "by {YOU}";
    EXPECT_EQ(ExpandMacros("{DEF}").Str(), "by Jan de Vries");
}

// The name is expanded once, and its second appearance inside its own value stays as typed, lower
// case included. Without that stop the expansion would never end.
TEST_F(MacrosTest, AValueHoldingItsOwnNameEndsWithTheNameAsLiteralText) {
    Settings.Def = "again {DEF}";
    EXPECT_EQ(ExpandMacros("{DEF}").Str(), "again {DEF}");
    MessageInfo.Subject = "Re: {subject}";
    EXPECT_EQ(ExpandMacros("{SUBJECT}!").Str(), "Re: {subject}!");
}

// {DEF} becomes [{SUBJECT}], then [<{DEF}>]; DEF is already being expanded there, so the inner
// name stays.
TEST_F(MacrosTest, ValuesNamingEachOtherEnd) {
    Settings.Def = "[{SUBJECT}]";
    MessageInfo.Subject = "<{DEF}>";
    Text result = ExpandMacros("{DEF}");
    EXPECT_EQ(result.Str(), "[<{DEF}>]");
}

TEST_F(MacrosTest, TheResultIsCutAt255) {
    Settings.Def = std::string(200, 'd');
    // Two values of 200 make 400 characters; the result keeps the first 200 and 55 of the second.
    Text result = ExpandMacros("{DEF}{DEF}");
    EXPECT_EQ(result.Str(), std::string(255, 'd'));
}

TEST_F(MacrosTest, RandomPicksFromTheSecondLineOnAndNothingWithoutLines) {
    EXPECT_EQ(ExpandMacros("[{RANDOM}]").Str(), "[]");
    RandomLines[0] = "never";
    RandomLines[1] = "always";
    // With two lines, index 1 is the sole candidate, which makes a random pick predictable.
    RandomLineCount = 2;
    for (int i = 0; i < 20; ++i) EXPECT_EQ(ExpandMacros("{RANDOM}{random}").Str(), "alwaysalways");
}

// The first random line is never the value, so a name in it leads nowhere: {RANDOM} brought
// back by another value is expanded again, as it is when that line holds no name.
TEST_F(MacrosTest, TheFirstRandomLineMakesNoCycle) {
    RandomLines[0] = "{ZONE}";
    RandomLines[1] = "a";
    RandomLineCount = 2;
    Settings.ToZone = "{RANDOM}";
    EXPECT_EQ(ExpandMacros("{RANDOM} {ZONE}").Str(), "a a");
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
