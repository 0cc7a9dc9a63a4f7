// The pop-up on files of every form of line ends: what it reads of them, and how the files it
// writes keep the line ends they had.
#include "tests/popup/popup_fixture.h"

namespace {

TEST_F(PopupTest, MessageInfoOfEveryFormOfLineEndsReadsAlike) {
    // The area's group (line 13) chooses FUN.TAG; the receiver (line 4) and the subject
    // (line 5) fill its macros.
    WriteIni({"AddToTearline=tear"}, {{"[Group]", "FIDONET=FUN.TAG"}});
    WriteTaglines("FUN.TAG", {"{FIRSTNAME} on {SUBJECT}"});
    const std::string original = Message();
    for (const LineEndForm& form : LineEndForms(MessageInfoLines({}))) {
        WriteFileBytes(termail + "MSGINFO.SYS", form.bytes);
        WriteMessage(original);
        RunResult result = Run(Key::kEnter);
        EXPECT_EQ(result.exit_code, 0) << form.label << ": " << result.out;
        EXPECT_EQ(Message(), original + Appended({"Piet on Taglines"}, "tear")) << form.label;
    }
}

// The tagline file saved after a Del, the message rewritten and appended to: each keeps the
// one form of line ends it had, a mix becomes CR LF.
TEST_F(PopupTest, FilesRewrittenKeepTheirLineEnds) {
    struct Case {
        const char* label;
        std::string taglines;  // the file; Del drops its second line
        std::string message;
        std::string saved;     // the tagline file after the Del
        std::string result;    // the message after the run
    };
    auto lines = [](std::vector<std::string> parts, const std::string& end) {
        std::string bytes;
        for (const std::string& part : parts) bytes += part + end;
        return bytes;
    };
    auto tagged = [](const std::string& end) {
        return end + ".!. Third Piet" + end + "___ QUILO 1.12 tear" + end;
    };
    std::vector<Case> cases;
    for (const auto& [label, end] : std::vector<std::pair<const char*, std::string>>{
             {"CR LF", "\r\n"}, {"LF", "\n"}, {"CR", "\r"}}) {
        cases.push_back({label, lines({"First", "Drop me", "Third {FIRSTNAME}"}, end),
                         lines({"Dear {FIRSTNAME},", "", "Body"}, end),
                         lines({"First", "Third {FIRSTNAME}"}, end),
                         lines({"Dear Piet,", "", "Body"}, end) + tagged(end)});
    }
    cases.push_back({"mixed", "First\nDrop me\r\nThird {FIRSTNAME}\r", "Dear {FIRSTNAME},\n\rBody",
                     "First\r\nThird {FIRSTNAME}\r\n", "Dear Piet,\r\n\r\nBody\r\n" + tagged("\r\n")});
    cases.push_back({"LF without a last line end", "First\nDrop me\nThird {FIRSTNAME}",
                     "Dear {FIRSTNAME},\nBody", "First\nThird {FIRSTNAME}\n",
                     "Dear Piet,\nBody\n" + tagged("\n")});
    WriteIni({"AddToTearline=tear", "MsgScan=TRUE"});
    for (const Case& c : cases) {
        WriteFileBytes(program + "QUILO.TAG", c.taglines);
        WriteMessage(c.message);
        std::remove((termail + "MSG00001.QLK").c_str());
        // Del on the second tagline and Yes, then the third one.
        RunResult result = Run(Key::kDown + Key::kDel + Key::kEnter + Key::kDown + Key::kEnter);
        EXPECT_EQ(result.exit_code, 0) << c.label << ": " << result.out;
        EXPECT_EQ(ReadFileBytes(program + "QUILO.TAG"), c.saved) << c.label;
        EXPECT_EQ(Message(), c.result) << c.label;
        EXPECT_EQ(ReadFileBytes(termail + "MSG00001.QLK"), c.message) << c.label;
    }
}

// Without the rewrite only the appended lines take the message's line ends.
TEST_F(PopupTest, TheAppendAloneTakesTheMessagesLineEnds) {
    WriteIni({"AddToTearline=tear", "MsgScan=FALSE"});
    for (const std::string end : {"\n", "\r", "\r\n"}) {
        const std::string original = "Dear {FIRSTNAME}," + end + "Body" + end;
        WriteMessage(original);
        ASSERT_EQ(Run(Key::kEnter).exit_code, 0);
        EXPECT_EQ(Message(), original + end + ".!. First tagline" + end + "___ QUILO 1.12 tear" + end);
    }
}

// What stands behind an end mark near the end of the message goes back behind the tagline,
// and stays where it was when the append fails.
TEST_F(PopupTest, WhatFollowsAnEndMarkStaysBehindTheTagline) {
    WriteIni({"AddToTearline=tear", "MsgScan=FALSE"});
    const std::string original = "Body\r\n\x1Ahidden\r\n";
    WriteMessage(original);
    RunResult result = Run(Key::kEnter, {}, {{"QUILO_FAULT", "write:1:101"}});
    EXPECT_EQ(result.exit_code, 101) << result.out;
    EXPECT_EQ(Message(), original);
    ASSERT_EQ(Run(Key::kEnter).exit_code, 0);
    EXPECT_EQ(Message(), "Body\r\n" + Appended({"First tagline"}, "tear") + "\x1Ahidden\r\n");
}

}  // namespace
