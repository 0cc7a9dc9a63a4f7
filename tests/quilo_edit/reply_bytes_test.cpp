// quilo-edit on replies as each mail reader writes them, read back byte for byte: only the
// tagline lines come in and the macro fields the user typed take their values; every other
// byte, line end and the final line end stay. The reply's charset comes from the reader's
// settings, and mutt's and neomutt's replies get the tagline above their signature.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/support/program_run.h"

namespace {

const std::string kEnter = "\r";
const std::string kDown = "\x1b[B";
const std::string kMuttFile = "mutt-host-1000-4242-0";

using Variables = std::vector<std::pair<std::string, std::string>>;

class ReplyBytesTest : public ::testing::Test {
protected:
    TempDir root;
    std::string program = root / "prog/";  // QUILO_HOME
    std::string home = root / "home";
    std::string replies = root / "tmp/";
    std::string editor = root / "editor";

    void SetUp() override {
        for (const std::string& directory : {program, home, replies}) MakeDirectory(directory);
        CopyPrograms(program, {"quilo"});
        WriteFileBytes(program + "QUILO.TAG", CrLfLines({"First tagline", "Zweite Zeile \x84", "Box \xC4\xC4 \xE3"}));
        UseSettings({});
        // The stand-in editor puts the user's edit in place of what the reader handed over.
        WriteFileBytes(editor, "#!/bin/sh\ncat '" + root / "edited" + "' > \"$1\"\n");
        chmod(editor.c_str(), 0755);
    }

    void UseSettings(const std::vector<std::string>& more) {
        std::vector<std::string> lines = {"[Settings]", "AddToTearline=for {FIRSTNAME}"};
        lines.insert(lines.end(), more.begin(), more.end());
        WriteFileBytes(program + "QUILO.INI", CrLfLines(lines));
    }

    // The reader hands over `handed` as the file `name`, the user leaves `edited` in it and
    // presses keys in the pop-up.
    RunResult Reply(const std::string& name, const std::string& handed, const std::string& edited,
                    const std::string& keys, const Variables& variables = {}) {
        WriteFileBytes(replies + name, handed);
        WriteFileBytes(root / "edited", edited);
        ProgramRun run;
        run.args = {replies + name};
        run.input = keys;
        run.env = {{"QUILO_HOME", program}, {"HOME", home}, {"QUILO_EDITOR", editor}};
        run.env.insert(run.env.end(), variables.begin(), variables.end());
        run.unset_env = {"VISUAL", "EDITOR", "MMAIL", "QUILO_USER"};
        return RunProgram(BuiltProgram("quilo-edit"), run);
    }
};

struct ReplyCase {
    const char* name;
    std::string mmailrc;  // the home directory's .mmailrc; empty: none
    Variables variables;
    std::string handed;   // the file as MultiMail hands it over
    std::string edited;   // the file as the user leaves it
    std::string keys;
    std::string expected;
    std::string err;
};

// MultiMail's replies: the quote header, the quoted original and the user's own lines.
TEST_F(ReplyBytesTest, AMultiMailReplyKeepsEveryByteButTheTaglineAndTheTypedFields) {
    const std::string header = " -=> Jan de Vries wrote to Piet Jansen in FIDO.TEST <=-\n\n JV> Moin {FIRSTNAME} /h\n\n";
    const std::vector<ReplyCase> cases = {
        {"UTF-8 beyond Latin-1 and code page 437, URLs and paths: only the typed field changes", "",
         {{"QUILO_CHARSET", "UTF-8"}}, header,
         header + "Price: 5 \xE2\x82\xAC \xE2\x80\x94 na\xC3\xAFve \xF0\x9F\x98\x80 \xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\n"
                  "see http://example.com/r/x\nThe file is in /home/piet, {FIRSTNAME}.\n",
         kEnter,
         header + "Price: 5 \xE2\x82\xAC \xE2\x80\x94 na\xC3\xAFve \xF0\x9F\x98\x80 \xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\n"
                  "see http://example.com/r/x\nThe file is in /home/piet, Jan.\n\n.!. First tagline\n"
                  "___ QUILO 1.12 for Jan\n",
         ""},
        {"Latin-1 as Debian's MultiMail writes it, CR LF and no final line end", "UserName: Piet Jansen\n", {},
         "", "Hallo J\xFCrgen,\r\nsch\xF6n, {FIRSTNAME}", kDown + kEnter,
         "Hallo J\xFCrgen,\r\nsch\xF6n, All\r\n\r\n.!. Zweite Zeile \xE4\r\n___ QUILO 1.12 for All", ""},
        {"a field in a line the reader handed over stays", "", {{"QUILO_CHARSET", "UTF-8"}},
         " -=> Jan wrote to Piet in A <=-\n{DATE} was handed over\n",
         " -=> Jan wrote to Piet in A <=-\n{DATE} was handed over\nMine: {FIRSTNAME}, {NOMACRO}\n", kEnter,
         " -=> Jan wrote to Piet in A <=-\n{DATE} was handed over\nMine: Jan, {NOMACRO}\n\n.!. First tagline\n"
         "___ QUILO 1.12 for Jan\n",
         ""},
        {"MultiMail's Charset: CP437", "Charset: CP437\n", {}, "", "Gr\x81\xE1" "e\n", kDown + kEnter,
         "Gr\x81\xE1" "e\n\n.!. Zweite Zeile \x84\n___ QUILO 1.12 for All\n", ""},
        {"a tagline character that Latin-1 lacks takes its closest form and is named", "Charset: Latin-1\n", {}, "",
         "Hallo.\n", kDown + kDown + kEnter, "Hallo.\n\n.!. Box -- ?\n___ QUILO 1.12 for All\n",
         "quilo-edit: ISO-8859-1 has no \"\xE2\x94\x80\", \"\xCF\x80\": the tagline took the closest form of each\n"},
        {"a reply that is not valid UTF-8 is never read as UTF-8", "", {{"QUILO_CHARSET", "UTF-8"}}, "",
         "Gr\xFC\xDF" "e\n", kDown + kEnter, "Gr\xFC\xDF" "e\n\n.!. Zweite Zeile \xE4\n___ QUILO 1.12 for All\n",
         "quilo-edit: " + replies + "reply.txt is not valid UTF-8: its tagline goes in as ISO-8859-1\n"},
    };
    for (const ReplyCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::remove((home + "/.mmailrc").c_str());
        if (!c.mmailrc.empty()) WriteFileBytes(home + "/.mmailrc", c.mmailrc);
        RunResult result = Reply("reply.txt", c.handed, c.edited, c.keys, c.variables);
        ASSERT_EQ(result.exit_code, 0) << result.err;
        EXPECT_EQ(ReadFileBytes(replies + "reply.txt"), c.expected);
        EXPECT_EQ(result.err, c.err);
    }
}

// With MsgScan off the body is never touched, the typed fields included.
TEST_F(ReplyBytesTest, WithoutTheBodyRewriteTheTypedFieldsStay) {
    UseSettings({"MsgScan=FALSE"});
    RunResult result = Reply("reply.txt", "", "Hi {FIRSTNAME}\n", kEnter, {{"QUILO_CHARSET", "UTF-8"}});
    ASSERT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(ReadFileBytes(replies + "reply.txt"), "Hi {FIRSTNAME}\n\n.!. First tagline\n___ QUILO 1.12 for All\n");
}

// A value is no text of the body: markers in it ("/r", "/h" of a home page) act on nothing,
// and a subject of the headers is the {SUBJECT} of a field.
TEST_F(ReplyBytesTest, MarkersInAFieldsValueActOnNothing) {
    UseSettings({"HomePage=http://example.org/home/rss"});
    RunResult result = Reply(kMuttFile, "", "Subject: Re: /r and /h\n\nSee {YOURHOMEPAGE} on {SUBJECT}\n", kEnter,
                             {{"LANG", "C.UTF-8"}});
    ASSERT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(ReadFileBytes(replies + kMuttFile),
              "Subject: Re: /r and /h\n\nSee http://example.org/home/rss on Re: /r and /h\n\n.!. First tagline\n");
}

const std::string kHeaders =
    "From: Piet Jansen <piet@example.org>\nTo: Jan de Vries <jan@example.org>\nCc: \nBcc: \n"
    "Subject: Re: Taglines\nReply-To: \n\n";
const std::string kAttribution = "On Mon, Jan 04, 2027 at 10:00:00AM +0000, Jan de Vries wrote:\n";
const std::string kQuote = "> Moin Piet, {FIRSTNAME}\n> .!. A quoted tagline\n";
const std::string kSignature = "\n-- \nPiet \xC2\xB7 Tilburg\n";

// mutt's and neomutt's replies, with edit_headers on and off: the tagline above the
// signature, no tearline, the receiver from the headers or the attribution.
TEST_F(ReplyBytesTest, AMuttReplyGetsItsTaglineAboveTheSignature) {
    const std::string typed = "\nDanke {FIRSTNAME} \xE2\x80\x94 \xF0\x9F\x98\x80\n";
    const std::string filled = "\nDanke Jan \xE2\x80\x94 \xF0\x9F\x98\x80\n";
    const std::vector<ReplyCase> cases = {
        {"edit_headers", "", {{"LANG", "de_DE.UTF-8"}}, kHeaders + kAttribution + kQuote + kSignature,
         kHeaders + kAttribution + kQuote + typed + kSignature, kEnter,
         kHeaders + kAttribution + kQuote + filled + "\n.!. First tagline\n-- \nPiet \xC2\xB7 Tilburg\n", ""},
        {"no headers, no final line end", "", {{"LANG", "C.UTF-8"}}, kAttribution + kQuote + "\n-- \nPiet",
         kAttribution + kQuote + typed + "\n-- \nPiet", kDown + kEnter,
         kAttribution + kQuote + filled + "\n.!. Zweite Zeile \xC3\xA4\n-- \nPiet", ""},
        {"no signature", "", {{"LANG", "C.UTF-8"}}, kAttribution + kQuote, kAttribution + kQuote + typed, kEnter,
         kAttribution + kQuote + filled + "\n.!. First tagline\n", ""},
        {"CR LF", "", {{"LANG", "C.UTF-8"}}, "", "Hi {FIRSTNAME}\r\n\r\n-- \r\nPiet\r\n", kEnter,
         "Hi All\r\n\r\n.!. First tagline\r\n-- \r\nPiet\r\n", ""},
    };
    for (const ReplyCase& c : cases) {
        SCOPED_TRACE(c.name);
        RunResult result = Reply(kMuttFile, c.handed, c.edited, c.keys, c.variables);
        ASSERT_EQ(result.exit_code, 0) << result.err;
        EXPECT_EQ(ReadFileBytes(replies + kMuttFile), c.expected);
        EXPECT_EQ(result.err, c.err);
    }
    // Learn mode keys the area by the receiver's address, as the headers give it.
    EXPECT_NE(ReadFileBytes(program + "QUILO.INI").find("[Echo]\r\njan@example.org=QUILO.TAG\r\n"), std::string::npos);
}

// A mailbox that the reader names in QUILO_AREA (a folder-hook's editor line) keys the area
// in place of the receiver's address.
TEST_F(ReplyBytesTest, TheMailboxTheReaderNamesKeysTheArea) {
    RunResult result = Reply(kMuttFile, "", kHeaders + "Hi\n", kEnter, {{"LANG", "C.UTF-8"}, {"QUILO_AREA", "lists.quilo"}});
    ASSERT_EQ(result.exit_code, 0) << result.err;
    const std::string ini = ReadFileBytes(program + "QUILO.INI");
    EXPECT_NE(ini.find("[Echo]\r\nlists.quilo=QUILO.TAG\r\n"), std::string::npos) << ini;
    EXPECT_EQ(ini.find("jan@example.org"), std::string::npos) << ini;
}

// G takes a tagline from the quoted original of a mutt reply (the lines behind "> "), and
// the save question keeps it in the tagline file.
TEST_F(ReplyBytesTest, GTakesATaglineFromTheQuoteOfAMuttReply) {
    RunResult result = Reply(kMuttFile, kAttribution + kQuote, kAttribution + kQuote + "\nHi\n",
                             "G" + kEnter + kEnter + kEnter, {{"LANG", "C.UTF-8"}});
    ASSERT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(ReadFileBytes(replies + kMuttFile), kAttribution + kQuote + "\nHi\n\n.!. A quoted tagline\n");
    EXPECT_NE(ReadFileBytes(program + "QUILO.TAG").find("A quoted tagline\r\n"), std::string::npos);
}

// The charset of a mutt reply: mutt's own setting, else the locale.
TEST_F(ReplyBytesTest, AMuttReplyTakesMuttsCharsetElseTheLocale) {
    struct CharsetCase {
        const char* name;
        std::string muttrc;
        std::string locale;
        std::string umlaut;
    };
    for (const CharsetCase& c : std::vector<CharsetCase>{
             {"set charset in .muttrc", "set editor=\"quilo-edit\"\nset charset=\"iso-8859-1\"\n", "C.UTF-8", "\xE4"},
             {"the locale's codeset", "set editor=quilo-edit\n", "de_DE.ISO-8859-1", "\xE4"},
             {"a UTF-8 locale", "", "de_DE.UTF-8", "\xC3\xA4"}}) {
        SCOPED_TRACE(c.name);
        WriteFileBytes(home + "/.muttrc", c.muttrc);
        RunResult result = Reply(kMuttFile, "", "Hallo\n", kDown + kEnter, {{"LANG", c.locale}});
        ASSERT_EQ(result.exit_code, 0) << result.err;
        EXPECT_EQ(ReadFileBytes(replies + kMuttFile), "Hallo\n\n.!. Zweite Zeile " + c.umlaut + "\n");
    }
}

// MailTearline asks for the tearline in mail replies too.
TEST_F(ReplyBytesTest, AMuttReplyGetsATearlineWhenTheSettingsAskForOne) {
    UseSettings({"MailTearline=TRUE"});
    RunResult result = Reply(kMuttFile, "", kAttribution + kQuote + "\nHi\n", kEnter, {{"LANG", "C.UTF-8"}});
    ASSERT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(ReadFileBytes(replies + kMuttFile),
              kAttribution + kQuote + "\nHi\n\n.!. First tagline\n___ QUILO 1.12 for Jan\n");
}

// mutt's "e" on the compose screen hands the reply over again, with the tagline of the first
// run: the second run's tagline takes its place (MultiMail's with its tearline).
TEST_F(ReplyBytesTest, EditingTheReplyAgainReplacesItsTagline) {
    for (const std::string& name : {kMuttFile, std::string("reply.txt")}) {
        SCOPED_TRACE(name);
        const std::string typed = kAttribution + kQuote + "\nHi\n" + kSignature;
        const Variables utf8 = {{"QUILO_CHARSET", "UTF-8"}};
        ASSERT_EQ(Reply(name, typed, typed, kEnter, utf8).exit_code, 0);
        const std::string first = ReadFileBytes(replies + name);
        ASSERT_NE(first.find(".!. First tagline\n"), std::string::npos) << first;
        RunResult again = Reply(name, first, first, kDown + kEnter, utf8);
        ASSERT_EQ(again.exit_code, 0) << again.err;
        std::string expected = first;
        const std::size_t at = expected.find(".!. First tagline\n");
        expected.replace(at, 18, ".!. Zweite Zeile \xC3\xA4\n");
        EXPECT_EQ(ReadFileBytes(replies + name), expected);
    }
}

}  // namespace
