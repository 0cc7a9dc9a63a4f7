// Which tagline file the picker shows: [Echo] by the area, else [Group] by the group's first
// word, always the name only, from the program directory, with the extension .TAG.
#include <sys/stat.h>

#include "tests/popup/popup_fixture.h"

namespace {

struct Choice {
    const char* name;
    std::vector<std::vector<std::string>> sections;
    std::string group_line;  // MSGINFO.SYS line 13
    std::string expected_first_tagline;
};

class TaglineFileChoiceTest : public PopupTest, public ::testing::WithParamInterface<Choice> {};

TEST_P(TaglineFileChoiceTest, EnterPicksTheFirstTaglineOfTheChosenFile) {
    const Choice& c = GetParam();
    WriteTaglines("FUN.TAG", {"From FUN.TAG"});
    WriteTaglines("GROUP.TAG", {"From GROUP.TAG"});
    WriteIni({"AddToTearline=tear", "Tearline=FALSE", "LearnMode=FALSE"}, c.sections);
    MessageInfoFields fields;
    fields.group = c.group_line;
    WriteMessageInfo(fields);
    RunResult result = Run(Key::kEnter);
    ASSERT_EQ(result.exit_code, 0) << result.out;
    std::string body = Message();
    EXPECT_NE(body.find(".!. " + c.expected_first_tagline + "\r\n"), std::string::npos) << body;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TaglineFileChoiceTest,
    ::testing::Values(
        Choice{"EchoWinsOverGroupNo",
               {{"[Echo]", "NET_DEV=FUN.TAG"}, {"[Group]", "FIDONET=NO"}}, "FIDONET 1",
               "From FUN.TAG"},
        Choice{"EchoDirectoryAndExtensionDropped", {{"[Echo]", "net_dev=c:\\tags\\fun.txt"}},
               "FIDONET 1", "From FUN.TAG"},
        Choice{"GroupByFirstWord", {{"[Group]", "FIDONET=group"}}, "FIDONET 1",
               "From GROUP.TAG"},
        Choice{"NoneIsAFileNameFallingBackOnTheDefault", {{"[Echo]", "NET_DEV=NONE"}},
               "FIDONET 1", "First tagline"},
        Choice{"NoEntryAnywhere", {}, "FIDONET 1", "First tagline"},
        // The word keeps its ";", and no key can start with one: the default file is shown.
        Choice{"GroupWordAfterASemicolonKeepsIt", {{"[Group]", "FIDONET=GROUP.TAG"}},
               ";FIDONET 1", "First tagline"}),
    [](const auto& info) { return std::string(info.param.name); });

// The area's file is looked for in the program directory as it is named, in its real case:
// a directory beside it whose name differs only in case holds other files.
TEST_F(PopupTest, TheAreasFileIsTakenFromTheProgramDirectoryInItsRealCase) {
    WriteTaglines("FUN.TAG", {"From FUN.TAG"});
    const std::string decoy = root / "PROG/";
    ASSERT_EQ(mkdir(decoy.c_str(), 0755), 0);
    WriteFileBytes(decoy + "FUN.TAG", "From the other directory\r\n");
    WriteIni({"AddToTearline=tear", "Tearline=FALSE", "LearnMode=FALSE"},
             {{"[Echo]", "NET_DEV=fun.tag"}});
    WriteMessageInfo(MessageInfoFields());
    ASSERT_EQ(Run(Key::kEnter).exit_code, 0);
    EXPECT_NE(Message().find(".!. From FUN.TAG\r\n"), std::string::npos) << Message();
}

TEST_F(PopupTest, TheIdentityComesFromTheGroupsSecondWordAndTheZonesFromTheAddresses) {
    WriteTaglines("QUILO.TAG", {"{YOU} <{YOUREMAIL}> at {YOURADDRESS}, {YOURZONE} to {ZONE}"});
    WriteIni({"AddToTearline=tear", "Tearline=FALSE"},
             {{"[User_2]", "Name=Jan de Vries", "Address=2:280/1", "Email=jan@example.org"},
              {"[Zones]", "2=Europe", "1=Usa"}});
    MessageInfoFields fields;
    fields.group = "FIDONET 2";
    fields.sender_address = "2:280/1";
    fields.receiver_address = "1:100/2";
    WriteMessageInfo(fields);
    ASSERT_EQ(Run(Key::kEnter).exit_code, 0);
    EXPECT_NE(Message().find(".!. Jan de Vries <jan@example.org> at 2:280/1, Europe to Usa\r\n"),
              std::string::npos)
        << Message();
}

// A zone of five digits is looked up whole, not by its first four.
TEST_F(PopupTest, AZoneOfFiveDigitsIsLookedUpWhole) {
    WriteTaglines("QUILO.TAG", {"{YOURZONE} to {ZONE}"});
    WriteIni({"AddToTearline=tear", "Tearline=FALSE"},
             {{"[Zones]", "12345=Near", "1234=Cut", "32767=Far", "3276=Cut"}});
    MessageInfoFields fields;
    fields.sender_address = "12345:280/1";
    fields.receiver_address = "32767:100/2";
    WriteMessageInfo(fields);
    ASSERT_EQ(Run(Key::kEnter).exit_code, 0);
    EXPECT_NE(Message().find(".!. Near to Far\r\n"), std::string::npos) << Message();
}

TEST_F(PopupTest, LearnModeRemembersTheFileShownForTheArea) {
    WriteTaglines("FUN.TAG", {"fun"});
    WriteIni({"AddToTearline=tear", "LearnMode=TRUE"}, {{"[Group]", "FIDONET=FUN.TAG"}});
    ASSERT_EQ(Run(Key::kEsc).exit_code, 0);
    EXPECT_NE(ReadFileBytes(program + "QUILO.INI").find("[Echo]\r\nNET_DEV=FUN.TAG\r\n"),
              std::string::npos)
        << ReadFileBytes(program + "QUILO.INI");
}

// An area name that no key can hold would give an entry that no lookup finds again (a
// header, a comment, another key), and every run would add one more: none is written.
TEST_F(PopupTest, LearnModeWritesNoEntryForAnAreaNoKeyCanHold) {
    WriteTaglines("FUN.TAG", {"fun"});
    for (const std::string area : {"[Zones]", "NET=DEV", ";NET_DEV"}) {
        WriteIni({"AddToTearline=tear", "LearnMode=TRUE"}, {{"[Group]", "FIDONET=FUN.TAG"}});
        MessageInfoFields fields;
        fields.area = area;
        WriteMessageInfo(fields);
        ASSERT_EQ(Run(Key::kEsc).exit_code, 0) << area;
        const std::string after_first = ReadFileBytes(program + "QUILO.INI");
        EXPECT_EQ(after_first.find(area), std::string::npos) << area << ":\n" << after_first;
        ASSERT_EQ(Run(Key::kEsc).exit_code, 0) << area;
        EXPECT_EQ(ReadFileBytes(program + "QUILO.INI"), after_first) << area;
    }
}

}  // namespace
