// The real MultiMail in a real terminal, with quilo-edit as its editor: a QWK packet of the
// test's own, a reply to its first letter, the second tagline picked in the pop-up, and the
// reply packet MultiMail makes of it, read back byte by byte.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "platform/text/codepage.h"
#include "tests/screen/tmux_pane.h"
#include "tests/support/program_run.h"

namespace {

// One letter of the test packet. MessagesDat turns it into bytes, and its conference must be one
// of the area numbers in kControlDat.
struct QwkLetter {
    int conference;
    std::string from, to, subject;
    std::vector<std::string> lines;  // code page 437
};

// Brings the text to exactly this size: shorter text gets spaces at its end, longer text is cut.
// Fixed-width header fields rely on both.
std::string Padded(std::string text, std::size_t size) {
    text.resize(size, ' ');
    return text;
}

// The packet's letters: a header block of 128 bytes, then the text in blocks of 128 bytes,
// lines ended by E3h.
std::string MessagesDat(const std::vector<QwkLetter>& letters) {
    std::string dat = Padded("Produced by a test of quilo-edit", 128);
    int number = 0;
    for (const QwkLetter& letter : letters) {
        std::string text;
        for (const std::string& line : letter.lines) text += line + "\xE3";
        // Rounds up to whole blocks: 8 bytes of text become 128, 128 stay 128, and 129 become 256.
        text = Padded(text, (text.size() + 127) / 128 * 128);
        ++number;
        // These fields take 1+7+8+5+25+25+25+12+8+6+1 = 123 bytes, and the five added below
        // complete the block of 128. A change of one width shifts every field after it. The block
        // count includes the header itself, so a letter with one block of text says 2.
        std::string header = " " + Padded(std::to_string(number), 7) + "12-20-26" + "10:15" + Padded(letter.to, 25) +
                             Padded(letter.from, 25) + Padded(letter.subject, 25) + Padded("", 12) + Padded("0", 8) +
                             Padded(std::to_string(text.size() / 128 + 1), 6) + "\xE1";
        // Both numbers are stored low byte first: conference 1 becomes the bytes 01 00.
        header += static_cast<char>(letter.conference & 0xFF);
        header += static_cast<char>(letter.conference >> 8);
        header += static_cast<char>(number & 0xFF);
        header += static_cast<char>(number >> 8);
        header += ' ';
        dat += header + text;
    }
    return dat;
}

// The first letter is the one answered below. Its umlauts are there to be followed through the
// quote into the reply packet. The literal is split after \xE1 because the "e" that follows would
// otherwise be read as another hex digit.
const std::vector<QwkLetter> kLetters = {
    {1, "Jan de Vries", "Piet Jansen", "Taglines",
     {"Moin Piet,", "", "wie geht es dir? Gr\x81\xE1" "e aus K\x94ln.", "", "Jan"}},
    {1, "Anna", "All", "Hello", {"Hi all."}},
    {2, "Bob", "All", "Other", {"In the other area."}},
};

// The pairs "1", "FIDO.TEST" and "2", "LOCAL.CHAT" name the conferences that kLetters uses.
// FIDO.TEST is also the area that the quote header and the learned settings entry are checked for.
const std::vector<std::string> kControlDat = {
    "Test BBS", "Tilburg", "000-000-0000", "Sysop", "00000,TESTBBS", "12-20-2026,10:15:00", "PIET JANSEN", "",
    "0", "3", "1", "1", "FIDO.TEST", "2", "LOCAL.CHAT", "HELLO", "NEWS", "GOODBYE"};

// Gives the path in the first of these directories that has the program, or an empty string, which
// the test takes as a reason to skip.
std::string Installed(const std::string& program) {
    for (const char* directory : {"/usr/bin/", "/bin/", "/usr/local/bin/"})
        if (PathExists(directory + program)) return directory + program;
    return std::string();
}

// The .mmailrc, whole, so that MultiMail asks nothing about it.
std::string MmailRc(const std::string& home, const std::string& editor) {
    // Some settings carry the test's checks: QuoteHead has the form from which the area and first
    // name are expected later, the Latin-1 charsets match the QUILO_CHARSET given to quilo-edit,
    // and UseTaglines is off so that the tagline comes from the pop-up.
    std::string rc;
    for (const std::string& line : std::vector<std::string>{
             "Version: 0.52", "UserName: Piet Jansen", "InetAddr: ",
             "QuoteHead: -=> %f wrote to %t in %a <=-", "InetQuote: On %d, %f wrote:", "mmHomeDir: " + home,
             "TempDir: " + home, "signature: ", "editor: " + editor, "PacketDir: " + home + "/down",
             "ReplyDir: " + home + "/up", "SaveDir: " + home + "/save", "AddressBook: " + home + "/addressbook",
             "TaglineFile: " + home + "/taglines", "ColorFile: " + home + "/colors", "UseColors: No",
             "Transparency: No", "BackFill: Yes", "arjUncompressCommand: arj e",
             "zipUncompressCommand: unzip -joLq", "lhaUncompressCommand: lha efi",
             "rarUncompressCommand: rar e -cl -o+ -inul", "tarUncompressCommand: tar zxf",
             "unknownUncompressCommand: xxuncompress", "arjCompressCommand: arj a -e",
             "zipCompressCommand: zip -jkq", "lhaCompressCommand: lha af", "rarCompressCommand: rar u -ep -inul",
             "tarCompressCommand: tar zcf", "unknownCompressCommand: xxcompress", "PacketSort: Time",
             "AreaMode: Subscribed", "LetterSort: Subject", "LetterMode: Unread", "ClockMode: Time",
             "Charset: Latin-1", "UseTaglines: No", "AutoSaveReplies: Yes", "StripSoftCR: No", "BeepOnPers: No",
             "UseLynxNav: Yes", "ReOnReplies: Yes", "QuoteWrapCols: 78", "MaxLines: 0", "outCharset: iso-8859-1",
             "UseQPMailHead: Yes", "UseQPNewsHead: Yes", "UseQPMail: Yes", "UseQPNews: No", "ExpertMode: No",
             "IgnoreNDX: No", "Mouse: No"})
        rc += line + "\n";
    return rc;
}

// The search resumes one byte after each match, so overlapping matches count too: "aa" is found
// twice in "aaa".
std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

TEST(MultiMail, ARepliesTaglineReachesTheReplyPacket) {
    const std::string mm = Installed("mm"), zip = Installed("zip"), unzip = Installed("unzip");
    if (mm.empty() || !TmuxInstalled() || zip.empty() || unzip.empty())
        GTEST_SKIP() << "needs MultiMail (mm), tmux, zip and unzip (Debian: multimail tmux zip unzip)";
    TempDir root;
    const std::string program = root / "prog/";
    const std::string home = root / "mmail";
    MakeDirectory(program);
    for (const char* directory : {"", "/down", "/up", "/save"}) MakeDirectory(home + directory);
    CopyPrograms(program, {"quilo", "setup"});
    WriteFileBytes(program + "QUILO.TAG", CrLfLines({"First tagline", "Zweite Zeile sch\x94n", "Third"}));
    WriteFileBytes(program + "QUILO.INI", CrLfLines({"[Settings]", "AddToTearline=for {FIRSTNAME}", "LearnMode=TRUE"}));

    MakeDirectory(root / "packet");
    WriteFileBytes(root / "packet/MESSAGES.DAT", MessagesDat(kLetters));
    WriteFileBytes(root / "packet/CONTROL.DAT", CrLfLines(kControlDat));
    ProgramRun pack;
    pack.args = {"-jq", home + "/down/TESTBBS.QWK", root / "packet/CONTROL.DAT", root / "packet/MESSAGES.DAT"};
    ASSERT_EQ(RunProgram(zip, pack).exit_code, 0);

    // The stand-in for the user's editor writes the answer below MultiMail's quote, in
    // MultiMail's Latin-1, which quilo-edit takes from the Charset line of .mmailrc.
    const std::string editor = root / "editor";
    WriteFileBytes(editor, "#!/bin/sh\nprintf '\\nDanke Jan, mir geht es gut. Gr\\374\\337e!\\n' >> \"$1\"\n");
    ASSERT_EQ(chmod(editor.c_str(), 0755), 0);
    WriteFileBytes(home + "/.mmailrc",
                   MmailRc(home, "QUILO_HOME='" + program + "' QUILO_EDITOR='" + editor +
                                     "' '" + BuiltProgram("quilo-edit") + "'"));

    TmuxPane pane(80, 25, "xterm", "env HOME='" + home + "' MMAIL='" + home + "' LANG=C '" + mm + "'");
    ASSERT_TRUE(pane.WaitForText("TESTBBS .QWK")) << pane.Text();
    pane.Keys({"Down", "Enter"});
    ASSERT_TRUE(pane.WaitForText("Active Areas")) << pane.Text();
    // The first area with letters is the one of the letters to Piet.
    pane.Keys({"Enter"});
    ASSERT_TRUE(pane.WaitForText("Jan de Vries")) << pane.Text();
    pane.Keys({"Enter"});
    ASSERT_TRUE(pane.WaitForText("Subj: Taglines")) << pane.Text();
    pane.Keys({"R"});
    ASSERT_TRUE(pane.WaitForText("Reply goes to area")) << pane.Text();
    pane.Keys({"Enter"});
    ASSERT_TRUE(pane.WaitForText("Subj: Re: Taglines")) << pane.Text();
    pane.Keys({"Enter"});
    ASSERT_TRUE(WaitFor([&] {
        const std::string text = pane.Text();
        return text.find("private?") != std::string::npos || text.find("QUILO 1.12") != std::string::npos;
    })) << pane.Text();
    if (pane.Text().find("private?") != std::string::npos) pane.Keys({"Enter"});
    ASSERT_TRUE(pane.WaitForText("Zweite Zeile")) << pane.Text();
    pane.Keys({"Down", "Enter"});
    ASSERT_TRUE(pane.WaitForText("F1 or ? - Help")) << pane.Text();
    pane.Keys({"q"});
    ASSERT_TRUE(pane.WaitForText("Enter: read letter")) << pane.Text();
    pane.Keys({"q"});
    ASSERT_TRUE(pane.WaitForText("Active Areas")) << pane.Text();
    pane.Keys({"q"});
    ASSERT_TRUE(pane.WaitForText("Enter: select packet")) << pane.Text();
    const std::string reply_packet = home + "/up/testbbs.rep";
    ASSERT_TRUE(WaitFor([&] { return PathExists(reply_packet); })) << pane.Text();
    pane.Keys({"q"});
    if (pane.WaitForText("really want to quit")) pane.Keys({"y"});

    ProgramRun unpack;
    unpack.args = {"-q", reply_packet, "-d", root / "reply"};
    ASSERT_EQ(RunProgram(unzip, unpack).exit_code, 0);
    const std::string reply = ReadFileBytes(root / "reply/TESTBBS.MSG");
    ASSERT_GT(reply.size(), 256u);
    // The header block of the packet, then the reply's header and its text.
    std::string text = Cp437ToUtf8(reply.substr(256));
    for (std::size_t at = text.find("\xCF\x80"); at != std::string::npos; at = text.find("\xCF\x80", at)) text.replace(at, 2, "\n");
    const std::string tagline = "\n.!. Zweite Zeile sch\xC3\xB6n\n";
    EXPECT_EQ(Count(text, tagline), 1u) << text;
    EXPECT_NE(text.find("___ QUILO 1.12 for Jan\n"), std::string::npos) << text;
    const std::size_t tearline = text.find("\n--- MultiMail");
    ASSERT_NE(tearline, std::string::npos) << text;
    EXPECT_LT(text.find(tagline), tearline);
    EXPECT_NE(text.find("-=> Jan de Vries wrote to Piet Jansen in FIDO.TEST <=-"), std::string::npos) << text;
    EXPECT_NE(text.find("> wie geht es dir? Gr\xC3\xBC\xC3\x9F" "e aus K\xC3\xB6ln.\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nDanke Jan, mir geht es gut. Gr\xC3\xBC\xC3\x9F" "e!\n"), std::string::npos) << text;
    EXPECT_NE(ReadFileBytes(program + "QUILO.INI").find("[Echo]\r\nFIDO.TEST=QUILO.TAG\r\n"), std::string::npos);
}

}  // namespace
