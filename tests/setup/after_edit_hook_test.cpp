// The after-edit hook: TM.CFG kept as QUILO.CFG and rewritten with the pop-up as TerMail's
// after-edit command, and what happens when a step of it fails.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/setup/setup_fixture.h"
#include "tests/support/scoped_mode.h"

namespace {

class AfterEditHookTest : public SetupTest {
protected:
    // Town and country confirmed, no home page, the stored mail directory, then the hook.
    static constexpr const char* kHookKeys = "YYNY";

    std::string HookLine() const { return "AfterEdit " + program + "quilo"; }

    std::string HookedRunOutput() const {
        return kBanner + LiveQuestion("Tilburg") + "Y\n" + LiveQuestion("The Netherlands") + "Y\n" +
               kHomePageQuestion + "N\n" + kHookQuestion + "Y\n" + kHooked + kSearching + kClosing;
    }
    // Standard output of a run that fails at the hook; its error line is on standard error.
    std::string FailedRunOutput() const {
        return kBanner + LiveQuestion("Tilburg") + "Y\n" + LiveQuestion("The Netherlands") + "Y\n" +
               kHomePageQuestion + "N\n" + kHookQuestion + "Y\n";
    }
    static std::string ErrorLine(const std::string& failure) { return kBox + " Error: " + failure + "\n"; }
    // What the run leaves in QUILO.INI when TM.CFG holds nothing the scan takes.
    std::string PlainIni(const std::string& crc) const {
        SettingsValues values;
        values.termail_path = StoredMailPath();
        values.town = "Tilburg";
        values.country = "The Netherlands";
        values.crc = crc;
        return IniText({SettingsSection(values), ZonesSection(), SpecialDaysSection()});
    }
};

TEST_F(AfterEditHookTest, EveryAfterEditLineIsReplacedAndEveryOtherKept) {
    struct Line {
        std::string text;
        bool replaced;
    };
    const Line lines[] = {
        {"% TerMail configuration", false},
        {"AfterEdit C:\\TM\\SPELL.EXE", true},
        {" AFTEREDIT   c:\\x", true},  // one blank still leaves the keyword in 10 characters
        {"\tafteredit x", true},
        {"XAfterEdit", true},
        {"aftereditor=1", true},
        {";AfterEdit x", true},
        {"  AfterEdit y", false},  // two blanks push it out
        {"XXAfterEdit", false},
        {"% AfterEdit z", false},
        {"%AfterEdit", false},
        {"", false},
        {"EDITOR C:\\TM\\TMED.EXE", false},
    };
    std::vector<std::string> before, after;
    for (const Line& line : lines) {
        before.push_back(line.text);
        after.push_back(line.replaced ? HookLine() : line.text);
    }
    WriteTmCfg(before);
    WriteSetUpIni();
    std::string crc = Fingerprint(mail + "TM.CFG");

    RunResult result = Run(kHookKeys);

    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.out, HookedRunOutput());
    std::vector<std::string> got_lines;
    std::string got = TmCfg();
    for (std::size_t start = 0, end; (end = got.find("\r\n", start)) != std::string::npos; start = end + 2)
        got_lines.push_back(got.substr(start, end - start));
    ASSERT_EQ(got_lines.size(), after.size()) << got;
    for (std::size_t i = 0; i < after.size(); ++i) EXPECT_EQ(got_lines[i], after[i]) << before[i];
    EXPECT_EQ(got, CrLfLines(after));
    EXPECT_EQ(QuiloCfg(), CrLfLines(before));
    // The fingerprint is the one taken before the hook rewrote TM.CFG.
    EXPECT_EQ(Ini(), PlainIni(crc));
}

TEST_F(AfterEditHookTest, HookingTwiceKeepsTheHookedFileAsTheBackup) {
    WriteTmCfg({"EDITOR x", "AfterEdit C:\\TM\\SPELL.EXE"});
    WriteSetUpIni();
    ASSERT_EQ(Run(kHookKeys).exit_code, 0);
    std::string hooked = TmCfg();
    ASSERT_EQ(hooked, CrLfLines({"EDITOR x", HookLine()}));
    std::string crc = Fingerprint(mail + "TM.CFG");

    RunResult result = Run(kHookKeys);

    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.out, HookedRunOutput());
    EXPECT_EQ(TmCfg(), hooked);
    EXPECT_EQ(QuiloCfg(), hooked);
    EXPECT_EQ(Ini(), PlainIni(crc));
}

// The hooked TM.CFG keeps the one form of line ends it had; a mix becomes CR LF.
TEST_F(AfterEditHookTest, TheHookedFileKeepsItsLineEnds) {
    struct Case {
        const char* label;
        std::string before;
        std::string end;  // of every line after the hook
    };
    const Case cases[] = {
        {"CR LF", "EDITOR x\r\nAfterEdit C:\\SPELL.EXE\r\n\r\nUSER 1\r\n", "\r\n"},
        {"LF", "EDITOR x\nAfterEdit C:\\SPELL.EXE\n\nUSER 1\n", "\n"},
        {"CR", "EDITOR x\rAfterEdit C:\\SPELL.EXE\r\rUSER 1\r", "\r"},
        {"LF without a last line end", "EDITOR x\nAfterEdit C:\\SPELL.EXE\n\nUSER 1", "\n"},
        {"mixed", "EDITOR x\nAfterEdit C:\\SPELL.EXE\r\n\rUSER 1\n", "\r\n"},
    };
    for (const Case& c : cases) {
        WriteFileBytes(mail + "TM.CFG", c.before);
        WriteSetUpIni();
        RunResult result = Run(kHookKeys);
        EXPECT_EQ(result.exit_code, 0) << c.label;
        EXPECT_EQ(result.out, HookedRunOutput()) << c.label;
        EXPECT_EQ(TmCfg(), "EDITOR x" + c.end + HookLine() + c.end + c.end + "USER 1" + c.end) << c.label;
        EXPECT_EQ(QuiloCfg(), c.before) << c.label;
    }
}

TEST_F(AfterEditHookTest, LongLinesAreCopiedWhole) {
    std::string long_line = "DESCRIPTION ";
    while (long_line.size() < 300) long_line += "the quick brown fox ";
    long_line.resize(300);
    std::string long_hook = "AfterEdit " + std::string(290, 'x');
    WriteTmCfg({long_line, long_hook, std::string(256, 'y')});
    WriteSetUpIni();

    RunResult result = Run(kHookKeys);

    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(TmCfg(), CrLfLines({long_line, HookLine(), std::string(256, 'y')}));
    EXPECT_EQ(QuiloCfg(), CrLfLines({long_line, long_hook, std::string(256, 'y')}));
}

TEST_F(AfterEditHookTest, WithoutAnAfterEditLineTheFileStaysAsItWas) {
    struct Case {
        const char* what;
        std::string before;
        std::string after;
    };
    const Case cases[] = {
        {"CR LF lines", "EDITOR x\r\n% AfterEdit y\r\n", "EDITOR x\r\n% AfterEdit y\r\n"},
        {"a last line without its end gets one", "EDITOR x\r\nLAST", "EDITOR x\r\nLAST\r\n"},
        {"an empty file", "", ""},
        // The end mark ends the file; a run of them is padding, which goes.
        {"end-of-file marks", "EDITOR x\r\n\x1A\x1A", "EDITOR x\r\n"},
    };
    for (const Case& c : cases) {
        std::remove((mail + "QUILO.CFG").c_str());
        WriteFileBytes(mail + "TM.CFG", c.before);
        WriteSetUpIni();
        RunResult result = Run(kHookKeys);
        EXPECT_EQ(result.exit_code, 0) << c.what;
        EXPECT_EQ(TmCfg(), c.after) << c.what;
        EXPECT_EQ(QuiloCfg(), c.before) << c.what;
    }
}

// A TM.CFG that goes on after an end mark would lose that part in the hooked file: the hook
// is refused with a line, before anything is touched.
TEST_F(AfterEditHookTest, AFileThatGoesOnAfterAnEndMarkIsNotHooked) {
    const std::string before = "EDITOR x\r\nAfterEdit old\r\n\x1A" "AfterEdit hidden\r\n";
    WriteFileBytes(mail + "TM.CFG", before);
    WriteFileBytes(mail + "QUILO.CFG", "older backup\r\n");
    WriteSetUpIni();
    const std::string ini = Ini();

    RunResult result = Run(kHookKeys);

    EXPECT_EQ(result.exit_code, 255);
    EXPECT_EQ(result.out, FailedRunOutput());
    EXPECT_EQ(result.err, ErrorLine("Can not hook " + StoredMailPath() +
                                          "TM.CFG: it goes on after an end-of-file mark (1Ah); TM.CFG is not changed"));
    EXPECT_EQ(TmCfg(), before);
    EXPECT_EQ(QuiloCfg(), "older backup\r\n");
    EXPECT_EQ(ListDirectory(mail), (std::vector<std::string>{"QUILO.CFG", "TM.CFG"}));
    EXPECT_EQ(Ini(), ini);
}

TEST_F(AfterEditHookTest, TmCfgIsFoundAndReplacedInAnyLetterCase) {
    WriteFileBytes(mail + "tm.cfg", CrLfLines({"AfterEdit old"}));
    WriteFileBytes(mail + "quilo.cfg", "older backup\r\n");
    WriteSetUpIni();

    RunResult result = Run(kHookKeys);

    EXPECT_EQ(result.exit_code, 0);
    // The hooked file takes the place of the mail reader's own, under its own name.
    EXPECT_EQ(ListDirectory(mail), (std::vector<std::string>{"QUILO.CFG", "tm.cfg"}));
    EXPECT_EQ(ReadFileBytes(mail + "tm.cfg"), CrLfLines({HookLine()}));
    EXPECT_EQ(QuiloCfg(), CrLfLines({"AfterEdit old"}));
}

TEST_F(AfterEditHookTest, ABackupThatCannotBeDeletedStopsBeforeTmCfgIsTouched) {
    WriteTmCfg({"AfterEdit old"});
    MakeDirectory(mail + "QUILO.CFG");
    WriteSetUpIni();
    std::string ini = Ini();

    RunResult result = Run(kHookKeys);

    EXPECT_EQ(result.exit_code, 255);
    EXPECT_EQ(result.out, FailedRunOutput());
    EXPECT_EQ(result.err, ErrorLine("Can not delete " + StoredMailPath() +
                                          "QUILO.CFG: access denied; TM.CFG is not changed"));
    EXPECT_EQ(TmCfg(), CrLfLines({"AfterEdit old"}));
    EXPECT_EQ(Ini(), ini);
}

TEST_F(AfterEditHookTest, AReadOnlyMailDirectoryLeavesTmCfgAsItWas) {
    WriteTmCfg({"AfterEdit old"});
    WriteSetUpIni();
    std::string ini = Ini();
    ScopedMode read_only(mail, 0555);
    if (!read_only.Bites()) GTEST_SKIP() << "directory permissions do not stop root";

    RunResult result = Run(kHookKeys);

    read_only.Restore();
    EXPECT_EQ(result.exit_code, 255);
    EXPECT_EQ(result.out, FailedRunOutput());
    EXPECT_EQ(result.err, ErrorLine("Can not create " + StoredMailPath() +
                                          "TM.CFG: access denied; TM.CFG is not changed"));
    EXPECT_EQ(ListDirectory(mail), std::vector<std::string>{"TM.CFG"});
    EXPECT_EQ(TmCfg(), CrLfLines({"AfterEdit old"}));
    EXPECT_EQ(Ini(), ini);
}

TEST_F(AfterEditHookTest, AFailedWriteOfTheNewTmCfgPutsTheOldOneBack) {
    const std::string prlimit = "/usr/bin/prlimit";
    if (!PathExists(prlimit)) GTEST_SKIP() << "needs prlimit to limit the size of written files";
    std::vector<std::string> lines{"AfterEdit C:\\TM\\SPELL.EXE"};
    for (int i = 0; i < 1000; ++i) lines.push_back("DESC AREA" + std::to_string(i) + " " + std::to_string(i) + " FIDONET");
    WriteTmCfg(lines);
    WriteFileBytes(mail + "QUILO.CFG", "older backup\r\n");
    WriteSetUpIni();
    std::string ini = Ini();
    std::string before = TmCfg();
    ASSERT_GT(before.size(), 16384u);

    // Files may grow to 8 KB: the new TM.CFG cannot be written whole, QUILO.INI can. With the
    // signal ignored (and so inherited), the write fails instead of ending the program.
    ProgramRun run;
    run.args = {"--fsize=8192", program + "setup"};
    run.input = kHookKeys;
    run.cwd = work;
    signal(SIGXFSZ, SIG_IGN);
    RunResult result = RunProgram(prlimit, run);
    signal(SIGXFSZ, SIG_DFL);

    EXPECT_EQ(result.exit_code, 255);
    EXPECT_EQ(result.out, FailedRunOutput());
    EXPECT_EQ(result.err, ErrorLine("Can not write " + StoredMailPath() +
                                          "TM.CFG: write fault (disk full?); TM.CFG is not changed"));
    EXPECT_EQ(ListDirectory(mail), std::vector<std::string>{"TM.CFG"});
    EXPECT_EQ(TmCfg(), before);
    EXPECT_EQ(Ini(), ini);
}

TEST_F(AfterEditHookTest, AFailedReadAnywhereNeverLeavesTmCfgHalfCopied) {
    // Lines of 16 bytes with their CR LF: a line ends where every read buffer of a multiple of
    // 16 bytes does, so some reads come from the end-of-file test between two lines.
    std::vector<std::string> before{"AfterEdit oldxx"};
    before.back().resize(14);
    for (int i = 1; i < 1250; ++i) {
        std::string number = std::to_string(i);
        before.push_back("% line " + std::string(7 - number.size(), '0') + number);
    }
    std::vector<std::string> hooked = before;
    hooked.front() = HookLine();

    auto run_with = [&](const std::vector<std::pair<std::string, std::string>>& env) {
        std::remove((mail + "QUILO.CFG").c_str());
        WriteTmCfg(before);
        WriteSetUpIni();
        ProgramRun run;
        run.input = kHookKeys;
        run.cwd = work;
        run.env = env;
        return RunProgram(program + "setup", run);
    };
    std::string counts_file = root / "counts";
    ASSERT_EQ(run_with({{"QUILO_FAULT_COUNT", counts_file}}).exit_code, 0);
    std::string counts = ReadFileBytes(counts_file);
    std::size_t at = counts.find("read ");
    ASSERT_NE(at, std::string::npos) << counts;
    int reads = std::stoi(counts.substr(at + 5));
    ASSERT_GT(reads, 4);

    for (int n = 1; n <= reads; ++n) {
        RunResult result = run_with({{"QUILO_FAULT", "read:" + std::to_string(n) + ":100"}});
        std::string tm_cfg = TmCfg();
        if (tm_cfg == CrLfLines(before)) {
            EXPECT_NE(result.exit_code, 0) << "read " << n << ": TM.CFG unchanged after\n" << result.out;
        } else {
            EXPECT_EQ(tm_cfg, CrLfLines(hooked)) << "read " << n << "\n" << result.out;
            EXPECT_EQ(QuiloCfg(), CrLfLines(before)) << "read " << n;
        }
    }
}

TEST_F(AfterEditHookTest, ADirectoryOfTheSameNameInOtherLettersDoesNotStopTheHook) {
    // A directory named tm.cfg beside TM.CFG: the exact name is the file, and the hooked file
    // takes that name in one step, so the directory is never in the way.
    WriteTmCfg({"AfterEdit old"});
    MakeDirectory(mail + "tm.cfg");
    WriteSetUpIni();

    RunResult result = Run(kHookKeys);

    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.out, HookedRunOutput());
    EXPECT_EQ(TmCfg(), CrLfLines({HookLine()}));
    EXPECT_EQ(QuiloCfg(), CrLfLines({"AfterEdit old"}));
}

TEST_F(AfterEditHookTest, ThroughALinkTheBackupHoldsTheOldFile) {
    WriteFileBytes(root / "real.cfg", CrLfLines({"AfterEdit old"}));
    ASSERT_EQ(symlink((root / "real.cfg").c_str(), (mail + "TM.CFG").c_str()), 0);
    WriteSetUpIni();

    RunResult result = Run(kHookKeys);

    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(TmCfg(), CrLfLines({HookLine()}));
    EXPECT_EQ(QuiloCfg(), CrLfLines({"AfterEdit old"}));
}

}  // namespace
