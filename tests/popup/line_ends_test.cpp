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

}  // namespace
