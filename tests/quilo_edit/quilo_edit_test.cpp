// quilo-edit run end to end: a stand-in editor writes the reply, the real pop-up (or a
// stand-in that fails) adds the tagline, and FILE comes back in its charset and line ends.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

#include "tests/support/program_run.h"

namespace {

const std::string kEnter = "\r";
const std::string kDown = "\x1b[B";

class QuiloEditTest : public ::testing::Test {
protected:
    TempDir root;
    std::string program = root / "prog/";  // QUILO_HOME
    std::string replies = root / "mm/";
    std::string file = replies + "reply.txt";
    std::string editor = root / "editor";

    void SetUp() override {
        MakeDirectory(program);
        MakeDirectory(replies);
        CopyPrograms(program, {"quilo"});
        WriteFileBytes(program + "QUILO.TAG", CrLfLines({"First tagline", "Zweite Zeile \x84"}));
        WriteFileBytes(program + "QUILO.INI", CrLfLines({"[Settings]", "AddToTearline=for {FIRSTNAME}"}));
        WriteFileBytes(file, "the mail reader's quote\n");
        UseEditor("cat '" + root / "edited" + "' > \"$1\"");
    }

    // The stand-in editor: a shell script with these commands, run as "editor FILE".
    void UseEditor(const std::string& commands) {
        WriteFileBytes(editor, "#!/bin/sh\n" + commands + "\n");
        chmod(editor.c_str(), 0755);
    }
    void EditorWrites(const std::string& bytes) { WriteFileBytes(root / "edited", bytes); }

    RunResult EditWith(const std::vector<std::string>& args) {
        ProgramRun run;
        run.args = args;
        run.cwd = replies;
        run.input = kEnter;
        run.env = {{"QUILO_HOME", program}, {"QUILO_CHARSET", "UTF-8"}, {"QUILO_EDITOR", editor}};
        run.unset_env = {"VISUAL", "EDITOR"};
        run.timeout_seconds = 30;
        return RunProgram(BuiltProgram("quilo-edit"), run);
    }

    RunResult EditFile(const std::string& name) {
        WriteFileBytes(replies + name, "");
        return Edit(kEnter, "UTF-8", {}, name);
    }

    // The editors: QUILO_EDITOR the stand-in, unless editors says otherwise.
    RunResult Edit(const std::string& keys, const std::string& charset = "UTF-8",
                   std::vector<std::pair<std::string, std::string>> editors = {},
                   const std::string& name = "reply.txt") {
        ProgramRun run;
        run.args = {name};
        run.cwd = replies;
        run.input = keys;
        if (editors.empty()) editors = {{"QUILO_EDITOR", editor}};
        run.env = {{"QUILO_HOME", program}, {"QUILO_CHARSET", charset}, {"QUILO_USER", "Piet Jansen"}};
        run.env.insert(run.env.end(), editors.begin(), editors.end());
        run.unset_env = {"VISUAL", "EDITOR"};
        return RunProgram(BuiltProgram("quilo-edit"), run);
    }
};

struct CharsetCase {
    std::string charset;
    std::string line_end;
    std::string umlaut;  // ä in the charset
};

// The second tagline holds an ä; the body's own letters stay as the editor wrote them.
TEST_F(QuiloEditTest, TheTaglineComesBackInTheFilesCharsetAndLineEnds) {
    const std::vector<CharsetCase> cases = {
        {"UTF-8", "\n", "\xC3\xA4"},
        {"UTF-8", "\r\n", "\xC3\xA4"},
        {"LATIN1", "\n", "\xE4"},
        {"CP437", "\r\n", "\x84"},
    };
    for (const CharsetCase& c : cases) {
        SCOPED_TRACE(c.charset + (c.line_end == "\n" ? " LF" : " CR LF"));
        const std::string& e = c.line_end;
        const std::string edited = " -=> Jan de Vries wrote to Piet Jansen in FIDO.TEST <=-" + e + e + " JV> Moin" + e +
                                   e + "Sch" + c.umlaut + "n, Jan." + e;
        EditorWrites(edited);
        RunResult result = Edit(kDown + kEnter, c.charset);
        ASSERT_EQ(result.exit_code, 0) << result.out << result.err;
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(ReadFileBytes(file),
                  edited + e + ".!. Zweite Zeile " + c.umlaut + e + "___ QUILO 1.12 for Jan" + e);
    }
    // The area of the quote header is the one the pop-up learns the tagline file for.
    EXPECT_NE(ReadFileBytes(program + "QUILO.INI").find("[Echo]\r\nFIDO.TEST=QUILO.TAG\r\n"), std::string::npos);
    // Only the settings file and the private mail reader directory are left in QUILO_HOME.
    EXPECT_EQ(ListDirectory(program + "host"), std::vector<std::string>{"TM.CFG"});
}

// Without the advised quote header the reply goes to All, in no area.
TEST_F(QuiloEditTest, AnotherQuoteHeaderWritesToAll) {
    EditorWrites("On Monday, Jan wrote:\n> Moin\n\nHello.\n");
    RunResult result = Edit(kEnter);
    ASSERT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(ReadFileBytes(file), "On Monday, Jan wrote:\n> Moin\n\nHello.\n\n.!. First tagline\n___ QUILO 1.12 for All\n");
}

// A macro field that the user typed takes its value; no other character of the body changes,
// not even one that code page 437 lacks.
TEST_F(QuiloEditTest, ATypedMacroFieldIsFilledInAndTheRestOfTheBodyStays) {
    EditorWrites(" -=> Jan wrote to Piet in FIDO.TEST <=-\n\nHi {FIRSTNAME}, \xC4\x81!\n");
    RunResult result = Edit(kEnter);
    ASSERT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(ReadFileBytes(file),
              " -=> Jan wrote to Piet in FIDO.TEST <=-\n\nHi Jan, \xC4\x81!\n\n.!. First tagline\n___ QUILO 1.12 for Jan\n");
    EXPECT_EQ(result.err, "");
}

// Esc in the picker: no tagline, and FILE keeps the editor's bytes and time.
TEST_F(QuiloEditTest, NoTaglineLeavesTheFileAsTheEditorLeftIt) {
    EditorWrites("Hello \xC4\x81.\n");
    RunResult result = Edit("\x1b");
    ASSERT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(ReadFileBytes(file), "Hello \xC4\x81.\n");
}

// An editor setting that names quilo-edit itself would start it again and again: it is
// refused, before FILE is touched.
TEST_F(QuiloEditTest, AnEditorThatIsQuiloEditItselfIsRefused) {
    EditorWrites("Hello.\n");
    RunResult result = Edit(kEnter, "UTF-8", {{"VISUAL", "QUILO_HOME=/elsewhere /usr/bin/quilo-edit"}, {"EDITOR", editor}});
    EXPECT_EQ(result.exit_code, 2);
    EXPECT_EQ(result.err, "quilo-edit: the editor VISUAL=\"QUILO_HOME=/elsewhere /usr/bin/quilo-edit\" leads back to "
                          "quilo-edit itself; name your own editor in QUILO_EDITOR\n");
    EXPECT_EQ(ReadFileBytes(file), "the mail reader's quote\n");
}

// An editor that is quilo-edit under another name, straight or through a script of its own,
// would start quilo-edit without end: the run is refused with code 2, and FILE stays.
TEST_F(QuiloEditTest, AnEditorThatLeadsBackToQuiloEditUnderAnyNameIsRefused) {
    ASSERT_EQ(symlink(BuiltProgram("quilo-edit").c_str(), (root / "my-editor").c_str()), 0);
    WriteFileBytes(root / "wrapper", "#!/bin/sh\nexec '" + BuiltProgram("quilo-edit") + "' \"$@\"\n");
    chmod((root / "wrapper").c_str(), 0755);
    struct LoopCase {
        std::string editor;
        std::string err;
    };
    for (const LoopCase& c : std::vector<LoopCase>{
             {root / "my-editor", "quilo-edit: the editor QUILO_EDITOR=\"" + root / "my-editor" +
                                      "\" leads back to quilo-edit itself; name your own editor in QUILO_EDITOR\n"},
             {root / "wrapper", "quilo-edit: started by the editor that quilo-edit runs: the editor leads back to "
                                "quilo-edit itself; name your own editor in QUILO_EDITOR\n"
                                "quilo-edit: the editor ended with code 2; reply.txt is as it left it\n"}}) {
        SCOPED_TRACE(c.editor);
        editor = c.editor;
        RunResult result = EditWith({"reply.txt"});
        EXPECT_FALSE(result.timed_out);
        EXPECT_EQ(result.exit_code, 2);
        EXPECT_EQ(result.err, c.err);
        EXPECT_EQ(ReadFileBytes(file), "the mail reader's quote\n");
    }
}

// A FILE that begins with "-" goes after "--" and reaches the editor as "./-...", never as an
// option; without "--" it is an unknown option.
TEST_F(QuiloEditTest, AFileBeginningWithADashReachesTheEditorAsAPath) {
    UseEditor("printf '%s\\n' \"$1\" > '" + root / "editor-got" + "'; echo Hello. > \"$1\"");
    RunResult result = EditWith({"--", "-rf.txt"});
    ASSERT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(ReadFileBytes(root / "editor-got"), "./-rf.txt\n");
    EXPECT_EQ(ReadFileBytes(replies + "-rf.txt"), "Hello.\n\n.!. First tagline\n___ QUILO 1.12 for All\n");

    result = EditWith({"-rf.txt"});
    EXPECT_EQ(result.exit_code, 2);
    EXPECT_EQ(result.err, "quilo-edit: -rf.txt: unknown option\nUsage: quilo-edit [--] FILE\n");
}

// A FIFO or a directory is no reply: refused with code 2 and a line naming its kind, and the
// editor never runs.
TEST_F(QuiloEditTest, AFileThatIsNoRegularFileIsRefused) {
    ASSERT_EQ(mkfifo((replies + "reply.fifo").c_str(), 0600), 0);
    MakeDirectory(replies + "reply.dir");
    UseEditor("touch '" + root / "editor-ran" + "'");
    for (const auto& [name, kind] : std::vector<std::pair<std::string, std::string>>{{"reply.fifo", "a FIFO"},
                                                                                      {"reply.dir", "a directory"}}) {
        SCOPED_TRACE(name);
        RunResult result = EditWith({name});
        EXPECT_FALSE(result.timed_out);
        EXPECT_EQ(result.exit_code, 2);
        EXPECT_EQ(result.err, "quilo-edit: " + name + " is " + kind + ", not a regular file\n");
        EXPECT_FALSE(PathExists(root / "editor-ran"));
    }
}

struct EditorCase {
    const char* name;
    std::string commands;
    int exit_code;
    std::string file;     // FILE afterwards; "(gone)" for none
    bool says_a_line;
};

// Whatever the editor does, the pop-up only runs on a reply that is there and not empty.
TEST_F(QuiloEditTest, AnEditorThatFailsOrLeavesNothingEndsWithoutThePopup) {
    const std::vector<EditorCase> cases = {
        {"fails", "echo half > \"$1\"; exit 3", 3, "half\n", true},
        {"writes nothing", ": > \"$1\"", 0, "", false},
        {"deletes the file", "rm -f \"$1\"", 0, "(gone)", false},
    };
    // A pop-up that would leave a trace of its run.
    WriteFileBytes(program + "quilo", "#!/bin/sh\ntouch '" + root / "popup-ran" + "'\n");
    for (const EditorCase& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFileBytes(file, "the mail reader's quote\n");
        UseEditor(c.commands);
        RunResult result = Edit(kEnter);
        EXPECT_EQ(result.exit_code, c.exit_code);
        EXPECT_EQ(PathExists(file) ? ReadFileBytes(file) : "(gone)", c.file);
        EXPECT_EQ(result.err.empty(), !c.says_a_line) << result.err;
        EXPECT_FALSE(PathExists(root / "popup-ran"));
    }
}

// A pop-up that fails leaves FILE exactly as the editor left it, and says so in one line.
TEST_F(QuiloEditTest, APopupThatFailsLeavesTheFileAsTheEditorLeftIt) {
    for (int code : {1, 255}) {
        SCOPED_TRACE(code);
        WriteFileBytes(program + "quilo", "#!/bin/sh\necho 'half a tagline' >> \"$(ls " + program + "host/MESSAGE.TXT)\"\nexit " +
                                              std::to_string(code) + "\n");
        EditorWrites("Hello.\n");
        RunResult result = Edit(kEnter);
        EXPECT_EQ(result.exit_code, 1);
        EXPECT_EQ(ReadFileBytes(file), "Hello.\n");
        EXPECT_EQ(result.err, "quilo-edit: quilo ended with code " + std::to_string(code) +
                                  "; reply.txt is as the editor left it\n");
    }
}

// Two mail reader windows that hand their replies over at once: each reply gets its own
// tagline, none the other's text, as the second run waits for the first one's pop-up.
TEST_F(QuiloEditTest, TwoRunsAtOnceKeepTheirRepliesApart) {
    // A pop-up that takes its time before it appends, so that the runs overlap.
    WriteFileBytes(program + "quilo", "#!/bin/sh\nsleep 1\nprintf '.!. tagline\\r\\n' >> '" + program +
                                          "host/MESSAGE.TXT'\n");
    chmod((program + "quilo").c_str(), 0755);
    UseEditor("echo \"reply to $(basename \"$1\")\" > \"$1\"");
    RunResult results[2];
    std::thread first([&] { results[0] = EditFile("first.txt"); });
    std::thread second([&] { results[1] = EditFile("second.txt"); });
    first.join();
    second.join();
    for (const RunResult& result : results) EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(ReadFileBytes(replies + "first.txt"), "reply to first.txt\n\n.!. tagline\n");
    EXPECT_EQ(ReadFileBytes(replies + "second.txt"), "reply to second.txt\n\n.!. tagline\n");
    EXPECT_EQ(ListDirectory(program + "host"), std::vector<std::string>{"TM.CFG"});
}

// The mail reader tells a changed reply by its time in whole seconds: a run within the
// second of the last change still moves it on.
TEST_F(QuiloEditTest, TheFilesTimeMovesOnByAtLeastASecond) {
    // The time before the editor, in the future, so that no real write can pass it.
    struct stat status;
    ASSERT_EQ(stat(file.c_str(), &status), 0);
    const time_t before = status.st_mtime + 1000;
    const struct timespec times[2] = {{before, 0}, {before, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
    EditorWrites("Hello.\n");
    RunResult result = Edit(kEnter);
    ASSERT_EQ(result.exit_code, 0) << result.err;
    ASSERT_EQ(stat(file.c_str(), &status), 0);
    EXPECT_EQ(status.st_mtime, before + 1);
}

}  // namespace
