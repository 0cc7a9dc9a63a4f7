// SETUP run for real on bad input: odd bytes in TM.CFG, SETUP.CFG and QUILO.INI, directories
// and unreadable files where files belong, read-only and missing directories, odd names. Each
// run ends with the line that names what failed, and every file is intact or changed only as the
// run's job says.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/bad_input/bad_input_support.h"
#include "tests/support/key_script.h"
#include "tests/support/program_run.h"
#include "tests/support/scoped_mode.h"

namespace {

const std::string kUpdateCode = "74185296374";
const std::string kBanner = kBox + " Setup Utility for QUILO\n";
const std::string kUpdateHead = kBanner + "TM.CFG is changed. Updating QUILO.INI...\n" + kBox +
                                " Searching for TerMail settings\n";
const std::string kClosing =
    kBox + " Ini file written\n\nQUILO is now ready to add some tags to your messages.\n" +
    "Just start TerMail and write some messages. After editting QUILO pops up.\n";
// Keep the town and the country, no home page, then hook TM.CFG in.
const std::string kHookAnswers = "YYNY";
const std::string kHookedQuestions = kBanner + "Do you live in \"Tilburg\"? (y/n) Y\n" +
                                     "Do you live in \"The Netherlands\"? (y/n) Y\n" +
                                     "Do have a homepage ? (y/n) N\n" + "Edit TM.CFG?(y/n) Y\n";

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::string ErrorLine(const std::string& failure) { return kBox + " Error: " + failure + "\n"; }

// A program directory with setup, a mail reader directory and a working directory.
struct SetupScene {
    TempDir root;
    std::string program, mail, work;  // each with a trailing "/"

    explicit SetupScene(const std::string& program_name = "prog",
                        const std::string& mail_name = "mail") {
        program = root / program_name + "/";
        mail = root / mail_name + "/";
        work = root / "work/";
        MakeDirectory(program);
        MakeDirectory(mail);
        MakeDirectory(work);
        CopyPrograms(program, {"setup"});
        WriteIni();
        WriteFileBytes(mail + "TM.CFG",
                       "COLORS 31 30 23 112 7 15 14 27 7 79\r\nAfterEdit C:\\TM\\SPELL.EXE\r\n"
                       "DESC NET_DEV x FIDONET\r\n");
    }
    // QUILO.INI as an earlier set-up left it, then the bytes of more.
    void WriteIni(const std::string& more = "") const {
        WriteFileBytes(program + "QUILO.INI",
                       CrLfLines({"[Settings]", "TermailPath=" + UpperAscii(mail), "YourTown=Tilburg",
                                  "YourCountry=The Netherlands"}) +
                           more);
    }
    RunResult Run(const std::string& input, std::vector<std::string> args = {}) const {
        ProgramRun run;
        run.args = std::move(args);
        run.input = input;
        run.cwd = work;
        run.timeout_seconds = 60;
        return RunProgram(program + "setup", run);
    }
    RunResult Update() const { return Run("", {kUpdateCode}); }
    std::string Ini() const { return ReadFileBytes(program + "QUILO.INI"); }
};

// TM.CFG as the hook writes it: every line kept whole, with the file's line ends; the
// after-edit lines replaced.
std::string Hooked(const std::string& config, const std::string& program) {
    std::string result;
    for (const std::string& line : TaglineRuleLines(config, std::string::npos)) {
        bool after_edit = !line.empty() && line[0] != '%' &&
                          UpperAscii(line.substr(0, 10)).find("AFTEREDIT") != std::string::npos;
        result += (after_edit ? "AfterEdit " + program + "quilo" : line) + LineEndOf(config);
    }
    return result;
}

// ---- Odd bytes in the files setup reads ---------------------------------------------------

TEST(SetupBadInput, TmCfgContents) {
    struct Case {
        std::string label;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {"binary with NUL bytes", "AfterEdit C:\\TM\\SPELL.EXE\r\n" + BinaryBytes(5, 4096, "\x1A")},
        {"only NUL bytes", std::string(2000, '\0')},
        {"CR-only line ends", "COLORS 31 30 23 112 7 15 14 27 7 79\rAfterEdit C:\\SPELL.EXE\r"},
        {"LF-only line ends", "AfterEdit C:\\SPELL.EXE\nCOLORS 31 30 23 112 7 15 14 27 7 79\nUSER 1\n"},
        {"empty", ""},
    };
    for (const auto& c : cases) {
        SetupScene scene;
        WriteFileBytes(scene.mail + "TM.CFG", c.bytes);
        RunResult result = scene.Update();
        EXPECT_EQ(result.exit_code, 0) << c.label;
        EXPECT_EQ(result.out, kUpdateHead) << c.label;
        EXPECT_EQ(ReadFileBytes(scene.mail + "TM.CFG"), c.bytes) << c.label;
        EXPECT_NE(scene.Ini().find("\r\n[Zones]\r\n1=Usa\r\n"), std::string::npos) << c.label;

        result = scene.Run(kHookAnswers);
        EXPECT_EQ(result.exit_code, 0) << c.label;
        EXPECT_EQ(result.out, kHookedQuestions + kBox + " TM.CFG is updated\n" + kBox +
                                  " Searching for TerMail settings\n" + kClosing)
            << c.label;
        EXPECT_EQ(ReadFileBytes(scene.mail + "QUILO.CFG"), c.bytes) << c.label;
        EXPECT_EQ(ReadFileBytes(scene.mail + "TM.CFG"), Hooked(c.bytes, scene.program)) << c.label;
    }

    // A line longer than 64 KiB: the scan takes what it needs of it, but the hook, which must
    // copy every line whole, refuses with a line and leaves TM.CFG as it was.
    SetupScene scene;
    const std::string config = "COLORS 31 30 23 112 7 15 14 27 7 79\r\nDESC " + MegabyteLine('d') +
                               "\r\nAfterEdit C:\\SPELL.EXE\r\n";
    WriteFileBytes(scene.mail + "TM.CFG", config);
    RunResult result = scene.Update();
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.out, kUpdateHead);
    result = scene.Run(kHookAnswers);
    EXPECT_EQ(result.exit_code, 255);
    EXPECT_EQ(result.out, kHookedQuestions);
    EXPECT_EQ(result.err, ErrorLine("Can not read " + std::string(scene.mail) +
                                                       "TM.CFG: a line longer than 64 KiB; TM.CFG is not changed"));
    EXPECT_EQ(ReadFileBytes(scene.mail + "TM.CFG"), config);
    EXPECT_FALSE(PathExists(scene.mail + "QUILO.CFG"));
}

TEST(SetupBadInput, SetupCfgContents) {
    struct Case {
        std::string label;
        std::string bytes;
        std::vector<std::string> entries;  // lines the settings file must hold afterwards
    };
    const std::vector<Case> cases = {
        {"binary with NUL bytes", Bytes("E NET\0 NET.TAG\r\n") + BinaryBytes(6, 4096), {}},
        {"only NUL bytes", std::string(1000, '\0'), {}},
        {"a megabyte line", "E NET NET.TAG " + MegabyteLine('r') + "\r\n", {"NET_DEV=NET.TAG"}},
        {"CR-only line ends", "E NET NET.TAG\rG FIDO FIDO.TAG\r", {"NET_DEV=NET.TAG", "FIDONET=FIDO.TAG"}},
        {"empty", "", {}},
    };
    for (const auto& c : cases) {
        SetupScene scene;
        WriteFileBytes(scene.work + "SETUP.CFG", c.bytes);
        RunResult result = scene.Update();
        EXPECT_EQ(result.exit_code, 0) << c.label;
        EXPECT_EQ(result.out, kUpdateHead) << c.label;
        EXPECT_EQ(ReadFileBytes(scene.work + "SETUP.CFG"), c.bytes) << c.label;
        for (const std::string& entry : c.entries)
            EXPECT_NE(scene.Ini().find("\r\n" + entry + "\r\n"), std::string::npos) << c.label << ": " << entry;
    }
}

TEST(SetupBadInput, SettingsFileContents) {
    struct Case {
        std::string label;
        std::string junk;  // lines of a section [Junk] after [Settings]
    };
    const std::vector<Case> cases = {
        {"binary with NUL bytes", Bytes("Junk=a\0b\xFF\x01\r\n") + BinaryBytes(7, 4096, "[\x1A")},
        {"a line of 64 KiB", "Long=" + std::string(65536 - 5, 'i') + "\r\n"},
    };
    for (const auto& c : cases) {
        SetupScene scene;
        scene.WriteIni("[Junk]\r\n" + c.junk);
        const std::string before = scene.Ini();
        RunResult result = scene.Update();
        EXPECT_EQ(result.exit_code, 0) << c.label;
        EXPECT_EQ(result.out, kUpdateHead) << c.label;
        EXPECT_EQ(ReadFileBytes(scene.program + "QUILO.BAK"), before) << c.label;
        EXPECT_NE(scene.Ini().find("\r\n[Junk]\r\n" + CrLfLines(IniRuleLines(c.junk))), std::string::npos)
            << c.label;
    }

    // A line longer than 64 KiB is not held: the file is not read, a line says so, the run
    // goes on with the defaults and the file stays as it was.
    {
        SetupScene scene;
        scene.WriteIni("[Junk]\r\nLong=" + MegabyteLine('i') + "\r\n");
        const std::string before = scene.Ini();
        RunResult result = scene.Update();
        EXPECT_EQ(result.exit_code, 255);
        EXPECT_EQ(result.out, kBanner + kBox + " Warning: settings not read: " + scene.program +
                                  "QUILO.INI: a line longer than 64 KiB\n" + kUpdateHead.substr(kBanner.size()));
        EXPECT_EQ(result.err, ErrorLine("Can not open TM.CFG: file not found"));
        EXPECT_EQ(scene.Ini(), before);
        EXPECT_FALSE(PathExists(scene.program + "QUILO.BAK"));
    }

    // No [Settings] to be found: the mail reader's directory is not known, so TM.CFG is looked
    // for in the working directory; the file is written back line by line, the old one kept.
    const std::vector<Case> unusable = {
        {"only NUL bytes", std::string(300, '\0')},
        {"empty", ""},
    };
    for (const auto& c : unusable) {
        SetupScene scene;
        WriteFileBytes(scene.program + "QUILO.INI", c.junk);
        RunResult result = scene.Update();
        EXPECT_EQ(result.exit_code, 255) << c.label;
        EXPECT_EQ(result.out, kUpdateHead) << c.label;
        EXPECT_EQ(result.err, ErrorLine("Can not open TM.CFG: file not found")) << c.label;
        EXPECT_EQ(ReadFileBytes(scene.program + "QUILO.BAK"), c.junk) << c.label;
        EXPECT_EQ(scene.Ini(), CrLfLines(IniRuleLines(c.junk))) << c.label;
    }

    // CR-only line ends are line ends: the mail reader's directory is found, and the file
    // keeps them.
    SetupScene scene;
    const std::string cr_only = "[Settings]\rTermailPath=/mail/\r";
    WriteFileBytes(scene.program + "QUILO.INI", cr_only);
    RunResult result = scene.Update();
    EXPECT_EQ(result.exit_code, 255);
    EXPECT_EQ(result.out, kUpdateHead);
    EXPECT_EQ(result.err, ErrorLine("Can not open /mail/TM.CFG: path not found"));
    // Its bytes would not change: it is not written again, and has no backup.
    EXPECT_FALSE(PathExists(scene.program + "QUILO.BAK"));
    EXPECT_EQ(scene.Ini(), cr_only);
}

// ---- A directory where a file belongs ----------------------------------------------------

// A device or a FIFO as TM.CFG is refused at once with a line, never read without end or
// waited on; as SETUP.CFG it is no file of rules.
TEST(SetupBadInput, DeviceOrFifoWhereAFileBelongs) {
    for (bool fifo : {false, true}) {
        const std::string label = fifo ? "a FIFO" : "/dev/zero";
        auto replace = [fifo, &label](const std::string& path) {
            std::remove(path.c_str());
            if (fifo) {
                EXPECT_EQ(mkfifo(path.c_str(), 0644), 0) << label;
            } else {
                EXPECT_EQ(symlink("/dev/zero", path.c_str()), 0) << label;
            }
        };
        SetupScene scene;
        replace(scene.mail + "TM.CFG");
        RunResult result = scene.Update();
        ASSERT_FALSE(result.timed_out) << label;
        EXPECT_EQ(result.exit_code, 255) << label;
        EXPECT_EQ(result.out,
                  kUpdateHead)
            << label;
        EXPECT_EQ(result.err, ErrorLine("Can not open " + std::string(scene.mail) + "TM.CFG: access denied"))
            << label;

        SetupScene rules;
        replace(rules.work + "SETUP.CFG");
        result = rules.Update();
        ASSERT_FALSE(result.timed_out) << label;
        EXPECT_EQ(result.exit_code, 0) << label;
        EXPECT_EQ(result.out, kUpdateHead) << label;
    }
}

// A standard input that cannot be read (a directory) ends the questions at once, as the end
// of key input does, and is never read again and again.
TEST(SetupBadInput, AStandardInputThatCannotBeReadEndsTheQuestions) {
    TempDir dir;
    CopyPrograms(dir.path + "/", {"setup"});
    ProgramRun run;
    run.cwd = dir.path;
    run.args = {"-c", "exec ./setup < /"};
    run.timeout_seconds = 20;
    RunResult result = RunProgram("/bin/sh", run);
    ASSERT_FALSE(result.timed_out);
    EXPECT_TRUE(KeysRanOut(result));
}

TEST(SetupBadInput, DirectoryWhereAFileBelongs) {
    // TM.CFG: the update names it; the questions ask for the directory again.
    {
        SetupScene scene;
        std::remove((scene.mail + "TM.CFG").c_str());
        MakeDirectory(scene.mail + "TM.CFG");
        RunResult result = scene.Update();
        EXPECT_EQ(result.exit_code, 255);
        EXPECT_EQ(result.out,
                  kUpdateHead);
        EXPECT_EQ(result.err, ErrorLine("Can not open " + std::string(scene.mail) + "TM.CFG: access denied"));
        result = scene.Run("YYN\n");
        EXPECT_EQ(result.exit_code, 0);
        EXPECT_TRUE(EndsWith(result.out, "Path to Termail (enter to exit): " + kBox + " Setup cancelled\n"))
            << result.out;
        EXPECT_TRUE(std::filesystem::is_directory(scene.mail + "TM.CFG"));
    }
    // QUILO.CFG: the old backup cannot be deleted, so the hook stops before TM.CFG is touched.
    {
        SetupScene scene;
        MakeDirectory(scene.mail + "QUILO.CFG");
        const std::string config = ReadFileBytes(scene.mail + "TM.CFG");
        RunResult result = scene.Run(kHookAnswers);
        EXPECT_EQ(result.exit_code, 255);
        EXPECT_EQ(result.out, kHookedQuestions);
        EXPECT_EQ(result.err, ErrorLine("Can not delete " + std::string(scene.mail) +
                                                          "QUILO.CFG: access denied; TM.CFG is not changed"));
        EXPECT_EQ(ReadFileBytes(scene.mail + "TM.CFG"), config);
        EXPECT_TRUE(std::filesystem::is_directory(scene.mail + "QUILO.CFG"));
    }
    // SETUP.CFG: no rules.
    {
        SetupScene scene;
        MakeDirectory(scene.work + "SETUP.CFG");
        RunResult result = scene.Update();
        EXPECT_EQ(result.exit_code, 0);
        EXPECT_EQ(result.out, kUpdateHead);
        EXPECT_EQ(scene.Ini().find("[Echo]"), std::string::npos);
    }
}

// The settings cannot be written: the run says so instead of "Ini file written", and ends
// with the error code, so that the pop-up reports the update as not complete.
TEST(SetupBadInput, SettingsFileThatCannotBeWritten) {
    SetupScene scene;
    std::remove((scene.program + "QUILO.INI").c_str());
    MakeDirectory(scene.program + "QUILO.INI");
    const std::string failure =
        ErrorLine("Can not write " + scene.program + "QUILO.INI: the settings are not stored");
    // Without settings the mail reader's directory is the working directory.
    WriteFileBytes(scene.work + "TM.CFG", "DESC NET_DEV x FIDONET\r\n");
    const std::string not_read = kBox + " Warning: settings not read: " + scene.program + "QUILO.INI: a directory, not a file\n";
    RunResult result = scene.Update();
    EXPECT_EQ(result.exit_code, 255);
    EXPECT_EQ(result.out, kBanner + not_read + kUpdateHead.substr(kBanner.size()));
    EXPECT_EQ(result.err, failure);

    std::remove((scene.work + "TM.CFG").c_str());
    result = scene.Run("YYN" + scene.mail + "\nN");
    EXPECT_EQ(result.exit_code, 255);
    EXPECT_EQ(result.out, kBanner + not_read + "Do you live in \"No town defined\"? (y/n) Y\n" +
                              "Do you live in \"No country defined\"? (y/n) Y\n" +
                              "Do have a homepage ? (y/n) N\n" + "Path to Termail (enter to exit): " +
                              "Edit TM.CFG?(y/n) N\n" + kBox + " Searching for TerMail settings\n");
    EXPECT_EQ(result.err, failure);
    EXPECT_TRUE(std::filesystem::is_directory(scene.program + "QUILO.INI"));
    EXPECT_EQ(ListDirectory(scene.program), (std::vector<std::string>{"QUILO.INI", "setup"}));
}

// ---- Permissions: they do not bite the superuser -------------------------------------------

TEST(SetupBadInput, UnreadableFiles) {
    if (RunningAsRoot()) GTEST_SKIP() << "runs as root: permissions do not bite";
    {
        SetupScene scene;
        const std::string config = scene.mail + "TM.CFG";
        FileRecord record;
        record.Keep(config);
        ScopedMode unreadable(config, 0);
        RunResult result = scene.Update();
        unreadable.Restore();
        EXPECT_EQ(result.exit_code, 255);
        EXPECT_EQ(result.out,
                  kUpdateHead);
        EXPECT_EQ(result.err, ErrorLine("Can not open " + std::string(scene.mail) + "TM.CFG: access denied"));
        EXPECT_EQ(record.Changed(), std::vector<std::string>{});
    }
    {
        SetupScene scene;
        WriteFileBytes(scene.work + "SETUP.CFG", "E NET NET.TAG\r\n");
        ScopedMode unreadable(scene.work + "SETUP.CFG", 0);
        RunResult result = scene.Update();
        unreadable.Restore();
        EXPECT_EQ(result.exit_code, 0);
        EXPECT_EQ(result.out, kUpdateHead);
        EXPECT_EQ(scene.Ini().find("NET_DEV="), std::string::npos);
    }
    {
        SetupScene scene;
        const std::string ini = scene.program + "QUILO.INI";
        FileRecord record;
        record.Keep(ini);
        ScopedMode unreadable(ini, 0);
        RunResult result = scene.Run("YYN" + scene.mail + "\nN");
        unreadable.Restore();
        EXPECT_EQ(result.exit_code, 255);
        EXPECT_EQ(result.err, ErrorLine("Can not write " + ini + ": the settings are not stored"))
            << result.out;
        EXPECT_EQ(record.Changed(), std::vector<std::string>{});
    }
}

TEST(SetupBadInput, ReadOnlyDirectories) {
    if (RunningAsRoot()) GTEST_SKIP() << "runs as root: permissions do not bite";
    {
        SetupScene scene;
        FileRecord record;
        record.Keep(scene.program + "QUILO.INI");
        ScopedMode read_only(scene.program, 0555);
        RunResult result = scene.Update();
        read_only.Restore();
        EXPECT_EQ(result.exit_code, 255);
        EXPECT_EQ(result.out, kUpdateHead);
        EXPECT_EQ(result.err, ErrorLine("Can not write " + scene.program +
                                                      "QUILO.INI: the settings are not stored"));
        EXPECT_EQ(record.Changed(), std::vector<std::string>{});
        EXPECT_EQ(ListDirectory(scene.program), (std::vector<std::string>{"QUILO.INI", "setup"}));
    }
    {
        SetupScene scene;
        FileRecord record;
        record.Keep(scene.mail + "TM.CFG");
        ScopedMode read_only(scene.mail, 0555);
        RunResult result = scene.Run(kHookAnswers);
        read_only.Restore();
        EXPECT_EQ(result.exit_code, 255);
        // Whichever step the hook fails at, the line says so and that TM.CFG stayed.
        EXPECT_EQ(result.out, kHookedQuestions);
        EXPECT_EQ(result.err.substr(0, kBox.size() + 8), kBox + " Error: ");
        EXPECT_TRUE(EndsWith(result.err, ": access denied; TM.CFG is not changed\n")) << result.err;
        EXPECT_EQ(record.Changed(), std::vector<std::string>{});
        EXPECT_EQ(ListDirectory(scene.mail), std::vector<std::string>{"TM.CFG"});
    }
}

// ---- Missing directories -----------------------------------------------------------------

TEST(SetupBadInput, MissingDirectories) {
    SetupScene scene;
    const std::string missing = scene.root / "gone/";
    WriteFileBytes(scene.program + "QUILO.INI", CrLfLines({"[Settings]", "TermailPath=" + missing}));
    RunResult result = scene.Update();
    EXPECT_EQ(result.exit_code, 255);
    EXPECT_EQ(result.out,
              kUpdateHead);
    EXPECT_EQ(result.err, ErrorLine("Can not open " + std::string(missing) + "TM.CFG: path not found"));
    // Asked for, a missing directory is asked for again.
    result = scene.Run("YYN" + missing + "\n\n");
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_TRUE(EndsWith(result.out, "Path to Termail (enter to exit): Path to Termail (enter to exit): " +
                                         kBox + " Setup cancelled\n"))
        << result.out;
    EXPECT_FALSE(PathExists(scene.root / "gone"));
}

// ---- Odd names -------------------------------------------------------------------------

TEST(SetupBadInput, OddNames) {
    for (const OddName& name : OddDirectoryNames()) {
        SetupScene scene("prog " + name.name, "mail " + name.name);
        const std::string config = ReadFileBytes(scene.mail + "TM.CFG");
        RunResult result = scene.Run(kHookAnswers);
        EXPECT_EQ(result.exit_code, 0) << name.label;
        EXPECT_TRUE(EndsWith(result.out, kClosing)) << name.label;
        EXPECT_EQ(ReadFileBytes(scene.mail + "QUILO.CFG"), config) << name.label;
        EXPECT_EQ(ReadFileBytes(scene.mail + "TM.CFG"), Hooked(config, scene.program)) << name.label;
        EXPECT_NE(scene.Ini().find("\r\nTermailPath=" + std::string(scene.mail) + "\r\n"), std::string::npos)
            << name.label;
    }
}

// The after-edit line "AfterEdit " + directory + "quilo" is the longest name built of the
// program directory and holds 255 characters, so the directory may have 240 (its separator
// included); from a longer one setup neither writes settings beside it nor hooks a cut path
// into TM.CFG.
TEST(SetupBadInput, ProgramDirectoryLongerThanItsNamesHold) {
    const std::size_t root_length = TempDir().path.size();
    for (std::size_t length : {std::size_t{240}, std::size_t{241}}) {
        SetupScene scene(std::string(length - root_length - 2, 'p'));
        ASSERT_EQ(scene.program.size(), length);
        const std::string config = ReadFileBytes(scene.mail + "TM.CFG");
        const std::vector<std::string> root_names = ListDirectory(scene.root.path);
        RunResult result = scene.Run(kHookAnswers);
        if (length == 240) {
            EXPECT_EQ(result.exit_code, 0);
            EXPECT_TRUE(EndsWith(result.out, kClosing)) << result.out;
            EXPECT_EQ(ReadFileBytes(scene.mail + "TM.CFG"), Hooked(config, scene.program));
        } else {
            EXPECT_EQ(result.exit_code, 255);
            EXPECT_EQ(result.out, "");
            EXPECT_EQ(result.err, ErrorLine("The program directory is longer than 240 characters: " + scene.program));
            EXPECT_EQ(ReadFileBytes(scene.mail + "TM.CFG"), config);
            EXPECT_EQ(ListDirectory(scene.mail), std::vector<std::string>{"TM.CFG"});
            EXPECT_EQ(ListDirectory(scene.program), (std::vector<std::string>{"QUILO.INI", "setup"}));
        }
        EXPECT_EQ(ListDirectory(scene.root.path), root_names) << length;
    }
}

}  // namespace
