// VELMOR run end to end in a temporary directory: the command line, the work directory, the
// former output file, the input patterns, the line rules of the sort and the merge, and what
// standard output shows of all of it, byte for byte.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <string>
#include <utility>
#include <vector>

#include "tests/sorter/velmor_fixture.h"
#include "tests/sorter/velmor_model.h"
#include "tests/sorter/velmor_model.h"
#include "tests/support/program_run.h"

namespace {

// The first two work directory names, as the console shows them in messages.
const std::string kFirstWorkDir = "velmor-1";
const std::string kSecondWorkDir = "velmor-2";
const std::string kFirstWorkDirShown = "velmor-1";
const std::string kSecondWorkDirShown = "velmor-2";

class VelmorRun : public VelmorDirectoryTest {};

std::string RightAligned(int value, std::size_t width) {
    std::string digits = std::to_string(value);
    return std::string(width > digits.size() ? width - digits.size() : 0, ' ') + digits;
}

// The line of one chunk as a pipe gets it: the input's name and the run number, the count of
// lines, the status line after the last pass (passes, no inversions left), the lines written.
std::string ChunkLine(std::string name, int run, int count,
                      const std::vector<std::pair<int, int>>& passes, int written) {
    if (name.size() < 12) name.resize(12, ' ');
    std::string number = std::to_string(run);
    number.insert(0, 3 - std::min<std::size_t>(3, number.size()), '0');
    const std::string prefix = name + ":" + number + "  " + RightAligned(count, 5) + " lines";
    std::string text = prefix;
    for (const auto& [done, inversions] : passes) {
        text += "\r\u25A0 " + prefix + "   Sorting " + RightAligned(done, 5) + " " +
                RightAligned(inversions, 5);
    }
    return FinalLines(text + "   " + RightAligned(written, 5) + " lines\n");
}

TEST_F(VelmorRun, FewerThanTwoParametersShowTheUsage) {
    Write("A.TAG", "b\r\na\r\n");
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{}, std::vector<std::string>{"A.TAG"}}) {
        RunResult result = Run(args);
        EXPECT_EQ(result.exit_code, 0) << args.size() << " parameters";
        EXPECT_EQ(result.out,
                  kBanner + "\n  \u25A0 USAGE: VELMOR <inputfile...inputfile> <outputfile>\n")
            << args.size() << " parameters";
        EXPECT_EQ(Entries(), std::vector<std::string>{"A.TAG"}) << "no work directory";
    }
}

// Blank lines go, trailing blanks go and leading ones stay, a TAB is a blank, a long line is
// cut at 255 (and the cut is told), only ASCII letters compare without regard to case, and of apple and APPLE the
// one that the exact sort leaves first survives.
TEST_F(VelmorRun, OneChunkCleanedSortedAndWithoutDuplicates) {
    const std::string long_line(300, 'a');
    Write("EDGE.TAG",
          "ABCD\r\napple\r\n  x\r\nZulu\r\nx   \r\n_Zulu\r\nAPPLE\r\nABC\r\ntab\there\r\n"
          "caf\x82\r\nCAF\x90\r\n\r\n   \r\n\t\r\n" + long_line + "\r\nx\r\n");
    RunResult result = Run({"EDGE.TAG", "OUT.TAG"});
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.out, kBanner +
                              ChunkLine("EDGE.TAG", 1, 16, {{0, 6}, {1, 2}, {2, 0}}, 11) +
                              "\u25A0 EDGE.TAG: 1 line longer than 255 characters, cut to its "
                              "first 255\n"
                              "\u25A0 Total: input 16, sorted 11, deleted 5 lines\n");
    EXPECT_EQ(Read("OUT.TAG"), "  x\r\n" + std::string(255, 'a') +
                                   "\r\nABC\r\nABCD\r\napple\r\ncaf\x82\r\nCAF\x90\r\ntab here\r\n"
                                   "x\r\nZulu\r\n_Zulu\r\n");
    EXPECT_EQ(Entries(), (std::vector<std::string>{"EDGE.TAG", "OUT.TAG"}));
}

TEST_F(VelmorRun, AnOrderedChunkTakesNoPass) {
    Write("A.TAG", "a\r\nb\r\nc");
    RunResult result = Run({"A.TAG", "OUT.TAG"});
    EXPECT_EQ(result.out, kBanner + ChunkLine("A.TAG", 1, 3, {{0, 0}}, 3) +
                              "\u25A0 Total: input 3, sorted 3, deleted 0 lines\n");
    EXPECT_EQ(Read("OUT.TAG"), "a\r\nb\r\nc\r\n");
}

// A line in two inputs is written once but sorted into both runs; two runs that end with the
// same line write it once. Of equal lines the one in the run that wrote the line before wins
// (end, SAME); the other copy is passed over.
TEST_F(VelmorRun, LinesInSeveralRunsAreWrittenOnce) {
    Write("A.TAG", "same\r\nalpha\r\nend\r\n");
    Write("B.TAG", "SAME\r\nomega\r\nEND\r\n");
    RunResult result = Run({"A.TAG", "B.TAG", "OUT.TAG"});
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.out, kBanner +
                              ChunkLine("A.TAG", 1, 3, {{0, 1}, {1, 0}}, 3) +
                              ChunkLine("B.TAG", 2, 3, {{0, 2}, {1, 0}}, 3) +
                              "\u25A0 Total: input 6, sorted 6, deleted 0 lines\n"
                              "Merged       4 lines\n");
    EXPECT_EQ(Read("OUT.TAG"), "alpha\r\nend\r\nomega\r\nSAME\r\n");
    EXPECT_EQ(Entries(), (std::vector<std::string>{"A.TAG", "B.TAG", "OUT.TAG"}));
}

// An empty file makes no chunk and prints nothing; a file of blank lines makes one run that
// stays empty, and its lines count as input and as deleted.
TEST_F(VelmorRun, EmptyAndBlankFiles) {
    Write("EMPTY.TAG", "");
    Write("BLANK.TAG", "\r\n   \r\n\t\r\n");
    RunResult result = Run({"EMPTY.TAG", "BLANK.TAG", "OUT.TAG"});
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.out, kBanner + ChunkLine("BLANK.TAG", 1, 3, {{0, 0}}, 0) +
                              "\u25A0 Total: input 3, sorted 0, deleted 3 lines\n");
    EXPECT_TRUE(PathExists(dir / "OUT.TAG"));
    EXPECT_EQ(Read("OUT.TAG"), "");
}

// The output file moves into the work directory before the search, so naming a file as both
// input and output finds no input, and the file gets its name back unsorted.
TEST_F(VelmorRun, OneFileAsInputAndOutputStaysAsItIs) {
    Write("A.TAG", "b\r\na\r\n");
    RunResult result = Run({"A.TAG", "A.TAG"});
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.out,
              kBanner + "A.TAG:001  \n\u25A0 Total: input 0, sorted 0, deleted 0 lines\n");
    EXPECT_EQ(Read("A.TAG"), "b\r\na\r\n");
    EXPECT_EQ(Entries(), std::vector<std::string>{"A.TAG"});
}

// The output file is never an input of its own run, whatever name or link reaches it: the
// totals stay 0 and the file stays as it is, not sorted.
TEST_F(VelmorRun, TheOutputFileUnderAnyNameIsNoInput) {
    struct Case {
        const char* label;
        const char* pattern;
    };
    const Case cases[] = {
        {"its name in other letters", "out.tag"},
        {"a symbolic link to it", "LINK.TAG"},
        {"a hard link to it", "HARD.TAG"},
        {"a pattern matching all of them", "*.TAG"},
    };
    for (const Case& c : cases) {
        TempDir scene;
        WriteFileBytes(scene / "OUT.TAG", "b\r\na\r\n");
        ASSERT_EQ(symlink("OUT.TAG", (scene / "LINK.TAG").c_str()), 0);
        ASSERT_EQ(link((scene / "OUT.TAG").c_str(), (scene / "HARD.TAG").c_str()), 0);
        ProgramRun run;
        run.cwd = scene.path;
        run.args = {c.pattern, "OUT.TAG"};
        RunResult result = RunProgram(BuiltProgram("velmor"), run);
        EXPECT_EQ(result.exit_code, 0) << c.label;
        EXPECT_EQ(result.out,
                  kBanner + "OUT.TAG:001  \n\u25A0 Total: input 0, sorted 0, deleted 0 lines\n")
            << c.label;
        EXPECT_EQ(ReadFileBytes(scene / "OUT.TAG"), "b\r\na\r\n") << c.label;
        EXPECT_EQ(ListDirectory(scene.path), (std::vector<std::string>{"HARD.TAG", "LINK.TAG", "OUT.TAG"}))
            << c.label;
    }
}

// A former output file is merged as it stands: in its own order, blank lines passed over.
TEST_F(VelmorRun, AnUnsortedOutputFileIsMergedInItsOwnOrder) {
    Write("OUT.TAG", "zebra\r\napple\r\n\r\nzebra\r\n");
    Write("A.TAG", "mango\r\n");
    RunResult result = Run({"A.TAG", "OUT.TAG"});
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.out, kBanner + "OUT.TAG:001  \n" +
                              ChunkLine("A.TAG", 2, 1, {{0, 0}}, 1) +
                              "\u25A0 Total: input 1, sorted 1, deleted 0 lines\n"
                              "Merged       4 lines\n");
    EXPECT_EQ(Read("OUT.TAG"), "mango\r\nzebra\r\napple\r\nzebra\r\n");
}

// Patterns are used whole; hidden and read-only files are inputs; a match is opened by its
// bare name in the current directory, whatever directory the pattern named.
TEST_F(VelmorRun, InputPatterns) {
    Write("LONGNAME.TAG", "long\r\n");
    Write("LONGNAME.TAGS", "longer\r\n");
    Write(".HIDDEN.TAG", "hidden\r\n");
    Write("RO.TAG", "read only\r\n");
    chmod((dir / "RO.TAG").c_str(), 0444);
    MakeDirectory(dir / "SUB");
    Write("SUB/HERE.TAG", "from the directory\r\n");
    Write("HERE.TAG", "from the current directory\r\n");
    Write("SUB/ONLYSUB.TAG", "only in the directory\r\n");
    RunResult result = Run({"LONGNAME.TAGS", "*.TAG", "SUB/*.TAG", "OUT.TAG"});
    EXPECT_EQ(result.exit_code, 0);
    // A pattern with a directory sorts the files found there, under their paths.
    EXPECT_EQ(result.out,
              kBanner +
                  ChunkLine("LONGNAME.TAGS", 1, 1, {{0, 0}}, 1) +
                  ChunkLine(".HIDDEN.TAG", 2, 1, {{0, 0}}, 1) +
                  ChunkLine("HERE.TAG", 3, 1, {{0, 0}}, 1) +
                  ChunkLine("LONGNAME.TAG", 4, 1, {{0, 0}}, 1) +
                  ChunkLine("RO.TAG", 5, 1, {{0, 0}}, 1) +
                  ChunkLine("SUB/HERE.TAG", 6, 1, {{0, 0}}, 1) +
                  ChunkLine("SUB/ONLYSUB.TAG", 7, 1, {{0, 0}}, 1) +
                  "\u25A0 Total: input 7, sorted 7, deleted 0 lines\n"
                  "Merged       7 lines\n");
    EXPECT_EQ(Read("OUT.TAG"),
              "from the current directory\r\nfrom the directory\r\nhidden\r\nlong\r\nlonger\r\n"
              "only in the directory\r\nread only\r\n");
}

// Linux names are used whole, up to the 255 characters a text holds, and shown whole; a
// longer one is refused before anything is made.
TEST_F(VelmorRun, LinuxNamesAreUsedAndShownWhole) {
    struct Case {
        std::string label;
        std::string input;
        std::string output;
    };
    const std::string longest = std::string(251, 'n') + ".tag";
    const Case cases[] = {
        {"long names", "taglines-2024.txt", "sorted-output.tag"},
        {"several dots", "my.tag.lines.txt", "out.sorted.tag"},
        {"UTF-8", "\xC3\xBC" "ber.txt", "gr\xC3\xBC\xC3\x9F" "e.tag"},
        {"255 characters", longest, "OUT.TAG"},
    };
    for (const Case& c : cases) {
        TempDir scene;
        WriteFileBytes(scene / c.input, "b\r\na\r\n");
        ProgramRun run;
        run.cwd = scene.path;
        run.args = {c.input, c.output};
        RunResult result = RunProgram(BuiltProgram("velmor"), run);
        EXPECT_EQ(result.exit_code, 0) << c.label;
        // Padded to 12 characters of code page 437, as the console shows them.
        std::string padded = c.input;
        if (padded.size() < 12) padded.resize(12, ' ');
        const std::string shown = ConsoleUtf8(padded);
        EXPECT_EQ(result.out, kBanner + ChunkLine(shown, 1, 2, {{0, 1}, {1, 0}}, 2) +
                                  "\u25A0 Total: input 2, sorted 2, deleted 0 lines\n")
            << c.label;
        EXPECT_EQ(ReadFileBytes(scene / c.output), "a\r\nb\r\n") << c.label;
        EXPECT_EQ(ListDirectory(scene.path).size(), 2u) << c.label;
    }
    const std::string too_long = longest + "x";
    Write("A.TAG", "b\r\na\r\n");
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{too_long, "OUT.TAG"}, std::vector<std::string>{"A.TAG", too_long}}) {
        RunResult result = Run(args);
        EXPECT_EQ(result.exit_code, 1);
        EXPECT_EQ(result.out, kBanner);
        EXPECT_EQ(result.err, "velmor: " + too_long + ": name longer than 255 characters\n");
        EXPECT_EQ(Entries(), std::vector<std::string>{"A.TAG"});
    }
}

// Lines end at CR LF, CR or LF alone; 1Ah ends a file. A new output takes the line ends of its
// first input (CR LF when they are mixed or there are none); an existing output keeps its own.
TEST_F(VelmorRun, LineEndsAreReadInEachFormAndKept) {
    struct Case {
        const char* label;
        std::string first;
        std::string existing;  // empty: no output file
        std::string expected;
    };
    const Case cases[] = {
        {"CR LF", "b\r\na\r\n", "", "a\r\nb\r\nc\r\nd\r\n"},
        {"LF", "b\na\n", "", "a\nb\nc\nd\n"},
        {"CR", "b\ra\r", "", "a\rb\rc\rd\r"},
        {"mixed", "b\na\r", "", "a\r\nb\r\nc\r\nd\r\n"},
        {"no final line end", "b\na", "", "a\nb\nc\nd\n"},
        {"a single line without end", "a", "", "a\r\nc\r\nd\r\n"},
        {"1Ah inside", "b\na\n\x1A" "e\r\nf\r\n", "", "a\nb\nc\nd\n"},
        {"an LF output merged into", "b\r\n", "e\na\n", "b\nc\nd\ne\na\n"},
        {"a CR output merged into", "b\n", "a\re", "a\rb\rc\rd\re\r"},
    };
    for (const Case& c : cases) {
        TempDir scene;
        WriteFileBytes(scene / "FIRST.TAG", c.first);
        WriteFileBytes(scene / "SECOND.TAG", "d\r\nc\r\n");
        if (!c.existing.empty()) WriteFileBytes(scene / "OUT.TAG", c.existing);
        ProgramRun run;
        run.cwd = scene.path;
        run.args = {"FIRST.TAG", "SECOND.TAG", "OUT.TAG"};
        RunResult result = RunProgram(BuiltProgram("velmor"), run);
        EXPECT_EQ(result.exit_code, 0) << c.label;
        EXPECT_EQ(ReadFileBytes(scene / "OUT.TAG"), c.expected) << c.label;
    }
    // A single run takes the output name with its first input's line ends.
    Write("A.TAG", "b\na\n");
    EXPECT_EQ(Run({"A.TAG", "OUT.TAG"}).exit_code, 0);
    EXPECT_EQ(Read("OUT.TAG"), "a\nb\n");
}

// With no input and no output file there is no run 001 to merge: the run stops, and the
// empty work directory it made is gone. A name that a file holds is passed over.
TEST_F(VelmorRun, NothingToMergeStopsAndLeavesNoWorkDirectory) {
    Write(kFirstWorkDir, "not a directory\r\n");
    RunResult result = Run({"NONE.TAG", "OUT.TAG"});
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.out, kBanner + "\u25A0 Total: input 0, sorted 0, deleted 0 lines\n");
    EXPECT_EQ(result.err, "velmor: NONE.TAG: file not found\n"
                          "velmor: nothing to sort: no input file holds a line, and OUT.TAG is not there\n");
    EXPECT_EQ(Entries(), std::vector<std::string>{kFirstWorkDir});
}

// Where no directory can be made (the process file system), the run ends at once, with the
// exit code of a failure: no output was made.
TEST_F(VelmorRun, NoWorkDirectoryNoWork) {
    ProgramRun run;
    run.cwd = "/proc";
    run.args = {"A.TAG", "OUT.TAG"};
    RunResult result = RunProgram(BuiltProgram("velmor"), run);
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.out, kBanner);
    EXPECT_EQ(result.err,
              "velmor: cannot create a work directory beside OUT.TAG: file not found\n");
}

// The work directory lies beside the output file: where the output's directory is missing,
// none can be made, and the run ends before any work with the exit code of a failure.
TEST_F(VelmorRun, AnOutputInAMissingDirectoryStopsBeforeAnyWork) {
    Write("A.TAG", "b\r\na\r\n");
    RunResult result = Run({"A.TAG", "NODIR/OUT.TAG"});
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.out, kBanner);
    EXPECT_EQ(result.err, "velmor: cannot create a work directory beside NODIR/OUT.TAG: path not found\n");
    EXPECT_EQ(Entries(), std::vector<std::string>{"A.TAG"});
}

// The work directory takes the first name that no entry holds, from velmor-1 on: a run that
// cannot take the output name (a directory holds it) leaves its runs in it.
TEST_F(VelmorRun, TheWorkDirectoryIsTheFirstFreeName) {
    struct Case {
        int taken;  // velmor-1, velmor-2, ... so many names hold files
        std::string work_dir;
    };
    const Case cases[] = {
        {0, "velmor-1"},
        {9, "velmor-10"},
        {127, "velmor-128"},
    };
    for (const Case& c : cases) {
        TempDir here;
        WriteFileBytes(here / "A.TAG", "b\r\na\r\n");
        MakeDirectory(here / "OUT.TAG");
        for (int taken = 1; taken <= c.taken; ++taken) WriteFileBytes(here / ("velmor-" + std::to_string(taken)), "taken");
        ProgramRun run;
        run.cwd = here.path;
        run.args = {"A.TAG", "OUT.TAG"};
        RunResult result = RunProgram(BuiltProgram("velmor"), run);
        EXPECT_EQ(result.exit_code, 1) << c.taken;
        EXPECT_EQ(ReadFileBytes(here / (c.work_dir + "/001")), "a\r\nb\r\n") << c.taken << "\n" << result.out;
        if (c.taken > 0) {
            EXPECT_EQ(ReadFileBytes(here / ("velmor-" + std::to_string(c.taken))), "taken");
        }
    }
}

// A match whose path would pass 255 characters is skipped with a line that names it whole,
// and the run goes on with the other inputs.
TEST_F(VelmorRun, AMatchWhosePathWouldBeTooLongIsSkippedAndNamed) {
    const std::string directory(200, 'd');
    const std::string path = directory + "/" + std::string(60, 'n') + ".TAG";
    MakeDirectory(dir / directory);
    Write(path, "long\r\n");
    Write("A.TAG", "b\r\na\r\n");
    RunResult result = Run({directory + "/*.TAG", "A.TAG", "OUT.TAG"});
    EXPECT_EQ(result.exit_code, 0) << result.out;
    EXPECT_NE(result.out.find("\u25A0 Skipping: " + path + " (its path would be longer than 255 characters)\n"),
              std::string::npos)
        << result.out;
    EXPECT_EQ(Read("OUT.TAG"), "a\r\nb\r\n");
    EXPECT_EQ(Read(path), "long\r\n");
}

// A file whose size says nothing (the process file system gives 0) is read to its end.
TEST_F(VelmorRun, AnInputWhoseSizeSaysNothingIsReadToItsEnd) {
    const std::string version = ReadFileBytes("/proc/version");
    ASSERT_GT(version.size(), 2u);
    ASSERT_EQ(version.back(), '\n');
    RunResult result = Run({"/proc/version", "OUT.TAG"});
    EXPECT_EQ(result.exit_code, 0) << result.out;
    EXPECT_EQ(Read("OUT.TAG"), version);
}

// A file that grows after its size was taken is read to its end: here it grows while the run
// stands still right before its first read.
TEST_F(VelmorRun, AnInputThatGrowsWhileItIsReadIsReadToItsEnd) {
    Write("A.TAG", "first\r\n");
    std::string grown;
    for (int line = 100; line < 140; ++line) grown += "grown " + std::to_string(line) + "\r\n";
    const std::string program = BuiltProgram("velmor");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const int null = open("/dev/null", O_WRONLY);
        if (chdir(dir.path.c_str()) != 0 || null < 0 || dup2(null, 1) < 0) _exit(126);
        setenv("QUILO_FAULT", "read:1:stop", 1);
        execl(program.c_str(), program.c_str(), "A.TAG", "OUT.TAG", static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, WUNTRACED), child);
    ASSERT_TRUE(WIFSTOPPED(status)) << status;
    WriteFileBytes(dir / "A.TAG", "first\r\n" + grown);
    kill(child, SIGCONT);
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(Read("OUT.TAG"), "first\r\n" + grown);
}

// A run of velmor on a terminal of its own (a pseudo-terminal): all it wrote there.
std::string RunOnTerminal(const std::string& cwd, const std::vector<std::string>& args, int& status) {
    const std::string program = BuiltProgram("velmor");
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    int terminal = -1;
    const pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
    if (child < 0) return "(no terminal)";
    if (child == 0) {
        if (chdir(cwd.c_str()) != 0) _exit(126);
        // The terminal's sequences come from its type, whatever the tests were started from.
        setenv("TERM", "xterm", 1);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    std::string out;
    char buffer[4096];
    ssize_t got = 0;
    // The read fails once the program has ended and the terminal is closed.
    while ((got = read(terminal, buffer, sizeof(buffer))) > 0) {
        out.append(buffer, static_cast<std::size_t>(got));
    }
    waitpid(child, &status, 0);
    close(terminal);
    return out;
}

// On a terminal the cursor is hidden from the start of the work to the program's end; output
// that goes elsewhere (every other test here) holds no terminal sequence at all.
TEST_F(VelmorRun, OnATerminalTheCursorIsHiddenWhileItWorks) {
    Write("A.TAG", "b\r\na\r\n");
    int status = 0;
    const std::string out = RunOnTerminal(dir.path, {"A.TAG", "OUT.TAG"}, status);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const std::size_t hide = out.find("\x1b[?25l");
    const std::size_t show = out.find("\x1b[?25h");
    ASSERT_NE(hide, std::string::npos) << out;
    ASSERT_NE(show, std::string::npos) << out;
    EXPECT_LT(out.find("VELMOR V1.0"), hide);
    EXPECT_LT(hide, out.find("A.TAG       :001"));
    EXPECT_EQ(show, out.size() - 6) << "the cursor comes back last";
    EXPECT_EQ(Read("OUT.TAG"), "a\r\nb\r\n");
}

// The meters of the sort and the merge write each state over the one before on a terminal; a
// pipe gets each line once, as it stands at its end.
TEST_F(VelmorRun, ProgressMetersOnlyOnATerminal) {
    std::string many;
    for (int line = 3000; line > 0; --line) many += "line " + std::to_string(line) + "\r\n";
    Write("A.TAG", many);
    Write("B.TAG", "b\r\na\r\n");
    int status = 0;
    const std::string terminal = RunOnTerminal(dir.path, {"A.TAG", "B.TAG", "OUT.TAG"}, status);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_NE(terminal.find("A.TAG       :001   3000 lines\r\u25A0 A.TAG       :001   3000 lines   Sorting     0"),
              std::string::npos)
        << terminal;
    // Every 25000 div (2 + 10) lines.
    EXPECT_NE(terminal.find("\rMerging    2083\rMerged"), std::string::npos) << terminal;
    EXPECT_NE(terminal.find("\rMerged    3002 lines\r\n"), std::string::npos) << terminal;

    std::remove((dir / "OUT.TAG").c_str());
    RunResult piped = Run({"A.TAG", "B.TAG", "OUT.TAG"});
    EXPECT_EQ(piped.exit_code, 0);
    EXPECT_EQ(piped.out.find('\r'), std::string::npos) << piped.out;
    EXPECT_EQ(piped.out.find("Merging"), std::string::npos) << piped.out;
    EXPECT_NE(piped.out.find("\n\u25A0 A.TAG       :001   3000 lines   Sorting "), std::string::npos) << piped.out;
    EXPECT_NE(piped.out.find("\nMerged    3002 lines\n"), std::string::npos) << piped.out;
}

}  // namespace
