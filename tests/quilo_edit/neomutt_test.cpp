// The real neomutt in a real terminal, with quilo-edit as its editor: a reply to the one
// message of a local Maildir, the second tagline picked in the pop-up, the reply edited again
// from the compose screen with the third one picked, and the mail that neomutt hands its
// sendmail command, read back line by line.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "tests/screen/tmux_pane.h"
#include "tests/support/program_run.h"

namespace {

std::string Installed(const std::string& program) {
    for (const char* directory : {"/usr/bin/", "/bin/", "/usr/local/bin/"})
        if (PathExists(directory + program)) return directory + program;
    return std::string();
}

void Executable(const std::string& path, const std::string& script) {
    WriteFileBytes(path, script);
    chmod(path.c_str(), 0755);
}

const std::string kMessage =
    "From: Jan de Vries <jan@example.org>\n"
    "To: Piet Jansen <piet@example.org>\n"
    "Subject: Taglines\n"
    "Date: Mon, 04 Jan 2027 10:00:00 +0000\n"
    "Message-ID: <taglines-1@example.org>\n"
    "MIME-Version: 1.0\n"
    "Content-Type: text/plain; charset=utf-8\n"
    "Content-Transfer-Encoding: 8bit\n"
    "\n"
    "Moin Piet,\n"
    "\n"
    "wie geht es dir? Gr\xC3\xBC\xC3\x9F" "e aus K\xC3\xB6ln.\n"
    "... Ein Tagline von Jan\n";

TEST(Neomutt, AReplysTaglineStandsOnceAboveTheSignatureOfTheMailSent) {
    const std::string neomutt = Installed("neomutt");
    if (neomutt.empty() || !TmuxInstalled()) GTEST_SKIP() << "needs neomutt and tmux (Debian: neomutt tmux)";
    TempDir root;
    const std::string program = root / "prog/";
    const std::string home = root / "home";
    const std::string maildir = root / "Mail/inbox";
    MakeDirectory(program);
    MakeDirectory(home);
    MakeDirectory(root / "Mail");
    MakeDirectory(maildir);
    for (const char* part : {"/cur", "/new", "/tmp"}) MakeDirectory(maildir + part);
    WriteFileBytes(maildir + "/cur/1767520800.1.host:2,S", kMessage);
    CopyPrograms(program, {"quilo", "setup"});
    WriteFileBytes(program + "QUILO.TAG", CrLfLines({"First tagline", "Zweite Zeile sch\x94n", "Third"}));
    WriteFileBytes(program + "QUILO.INI", CrLfLines({"[Settings]", "LearnMode=TRUE"}));

    // The user's editor writes the answer above the signature; sendmail keeps what it gets.
    const std::string typed = "Danke {FIRSTNAME}, mir geht es gut \xE2\x80\x94 Gr\xC3\xBC\xC3\x9F" "e! \xF0\x9F\x98\x80";
    Executable(root / "editor", "#!/bin/sh\ngrep -q '^Danke' \"$1\" || sed -i '/^-- $/i " + typed + "\\n' \"$1\"\n");
    const std::string sent = root / "sent.eml";
    Executable(root / "sendmail", "#!/bin/sh\ncat > '" + sent + "'\n");
    WriteFileBytes(home + "/signature", "Piet \xC2\xB7 Tilburg\n");
    WriteFileBytes(home + "/.neomuttrc",
                   "set folder='" + root / "Mail" + "'\nset spoolfile='" + maildir + "'\nset mbox_type=Maildir\n"
                   "set editor=\"QUILO_HOME='" + program + "' QUILO_EDITOR='" + root / "editor" + "' '" +
                       BuiltProgram("quilo-edit") + "'\"\n"
                   "set sendmail='" + root / "sendmail" + "'\nset use_from=yes\nset realname='Piet Jansen'\n"
                   "set from='piet@example.org'\nset signature='" + home + "/signature'\nset sig_dashes=yes\n"
                   "set edit_headers=yes\nset fast_reply=yes\nset include=yes\nset copy=no\nset record=''\n"
                   "set postpone=no\nset send_charset='utf-8'\nset allow_8bit=yes\nset mark_old=no\n"
                   "set wait_key=no\nset help=no\nset header_cache=''\nset message_cachedir=''\n");

    TmuxPane pane(80, 24, "xterm", "env HOME='" + home + "' LANG=C.UTF-8 '" + neomutt + "'");
    ASSERT_TRUE(pane.WaitForText("Taglines")) << pane.Text();
    pane.Keys({"r"});
    ASSERT_TRUE(pane.WaitForText("Zweite Zeile")) << pane.Text();
    pane.Keys({"Down", "Enter"});
    ASSERT_TRUE(pane.WaitForText("Re: Taglines")) << pane.Text();
    ASSERT_TRUE(WaitFor([&] { return pane.Text().find("Subject:") != std::string::npos; })) << pane.Text();
    // "e" on the compose screen edits the reply again: the third tagline takes the second's place.
    pane.Keys({"e"});
    ASSERT_TRUE(pane.WaitForText("Third")) << pane.Text();
    pane.Keys({"Down", "Down", "Enter"});
    ASSERT_TRUE(WaitFor([&] { return pane.Text().find("Subject:") != std::string::npos; })) << pane.Text();
    pane.Keys({"y"});
    ASSERT_TRUE(WaitFor([&] { return !ReadFileBytes(sent).empty(); })) << pane.Text();
    pane.Keys({"q"});

    const std::string mail = ReadFileBytes(sent);
    const std::size_t body = mail.find("\n\n");
    ASSERT_NE(body, std::string::npos) << mail;
    EXPECT_NE(mail.substr(0, body).find("\nTo: Jan de Vries <jan@example.org>"), std::string::npos) << mail;
    const std::string text = mail.substr(body + 2);
    // Every line as neomutt and the user wrote it; the last tagline once, above the signature.
    EXPECT_EQ(text, "On Mon, Jan 04, 2027 at 10:00:00AM +0000, Jan de Vries wrote:\n> Moin Piet,\n> \n"
                    "> wie geht es dir? Gr\xC3\xBC\xC3\x9F" "e aus K\xC3\xB6ln.\n> ... Ein Tagline von Jan\n\n"
                    "Danke Jan, mir geht es gut \xE2\x80\x94 Gr\xC3\xBC\xC3\x9F" "e! \xF0\x9F\x98\x80\n\n"
                    ".!. Third\n-- \nPiet \xC2\xB7 Tilburg\n");
    EXPECT_NE(ReadFileBytes(program + "QUILO.INI").find("[Echo]\r\njan@example.org=QUILO.TAG\r\n"), std::string::npos);
}

}  // namespace
