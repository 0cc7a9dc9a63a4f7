// DRASKO run for real on files in a temporary directory: standard output, exit code and
// the NEW files byte for byte.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/program_run.h"

namespace {

const std::string kBanner = "■ Drasko V1.00\n";

std::string Total(int count) { return "■ Total keyWords defined: " + std::to_string(count) + "\n"; }

std::string Processing(const std::string& name, const std::string& output) {
    return "■ Processing: " + name + " to " + output + "\n";
}

std::string Cut(const std::string& name, int lines) {
    return "■ " + name + ": " + std::to_string(lines) +
           (lines == 1 ? " line longer than 255 characters, cut to its first 255\n"
                       : " lines longer than 255 characters, cut to their first 255\n");
}

// A program directory with drasko in it, and a separate current directory for the files.
struct Drasko {
    TempDir program;
    TempDir work;
    Drasko() { CopyPrograms(program.path, {"drasko"}); }

    RunResult Run(const std::vector<std::string>& args, const std::string& threads = "") {
        ProgramRun run;
        run.args = args;
        if (!threads.empty()) run.env = {{"QUILO_THREADS", threads}};
        run.cwd = work.path;
        run.timeout_seconds = 60;
        return RunProgram(program / "drasko", run);
    }
    void Write(const std::string& name, const std::string& bytes) { WriteFileBytes(work / name, bytes); }
    std::string Read(const std::string& name) { return ReadFileBytes(work / name); }
    bool Exists(const std::string& name) { return PathExists(work / name); }
};

TEST(DraskoRun, ShowsTheSyntaxUnlessGivenTwoParameters) {
    const std::vector<std::vector<std::string>> cases = {{}, {"KEYS"}, {"KEYS", "A.TAG", "B.TAG"}};
    const std::string syntax = kBanner + "\nSYNTAX: DRASKO <CFGFile> <Filename to convert>\n\n" +
                               "                          Wildcards allowed\n";
    for (const auto& args : cases) {
        Drasko drasko;
        drasko.Write("KEYS.CFG", "a b\r\n");
        drasko.Write("A.TAG", "a\r\n");
        RunResult result = drasko.Run(args);
        EXPECT_EQ(result.exit_code, 0) << args.size() << " parameters";
        EXPECT_EQ(result.out, syntax) << args.size() << " parameters";
        EXPECT_EQ(ListDirectory(drasko.work.path), (std::vector<std::string>{"A.TAG", "KEYS.CFG"}));
    }
}

TEST(DraskoRun, ReadsTheKeywordFileUnderTheExtensionCfg) {
    struct Case {
        std::string parameter;
        std::string file;  // where the keyword file lies
    };
    const Case cases[] = {
        {"KEYS", "KEYS.CFG"},
        {"KEYS.TXT", "KEYS.CFG"},
        {"KEYS.CFG", "KEYS.CFG"},
        {"keys.txt", "KEYS.CFG"},
        {"LONGKEYWORDS.TXT", "LONGKEYWORDS.CFG"},
        {"long-keywords.cfg", "long-keywords.CFG"},
        {"sub/KEYS.X", "sub/KEYS.CFG"},
        {"sub\\keys", "sub/KEYS.CFG"},
        // The extension is from the last "." on.
        {"my.key.words", "my.key.CFG"},
        {"sub/Schl\xC3\xBCssel w\xC3\xB6rter", "sub/Schl\xC3\xBCssel w\xC3\xB6rter.CFG"},
        {std::string(251, 'k'), std::string(251, 'k') + ".CFG"},
    };
    for (const auto& c : cases) {
        Drasko drasko;
        MakeDirectory(drasko.work / "sub");
        drasko.Write(c.file, "cat DOG\r\n");
        // Decoys under the names as given and cut to DOS's eight characters: never read.
        drasko.Write("KEYS.TXT", "cat MOUSE\r\n");
        drasko.Write("LONGKEYWORDS.TXT", "cat MOUSE\r\n");
        drasko.Write("LONGKEYW.CFG", "cat MOUSE\r\n");
        drasko.Write("long-key.cfg", "cat MOUSE\r\n");
        drasko.Write("A.TAG", "a cat\r\n");
        RunResult result = drasko.Run({c.parameter, "A.TAG"});
        EXPECT_EQ(result.exit_code, 0) << c.parameter;
        EXPECT_EQ(result.out, kBanner + Total(1) + Processing("A.TAG", "A.NEW")) << c.parameter;
        EXPECT_EQ(drasko.Read("A.NEW"), "a DOG\r\n") << c.parameter;
    }
}

TEST(DraskoRun, StopsWhenTheKeywordFileCannotBeOpened) {
    struct Case {
        std::string parameter;
        std::string shown;  // the name in the message, and why
    };
    const Case cases[] = {
        {"NOPE", "NOPE.CFG: file not found"},
        {"nope.txt", "nope.CFG: file not found"},
        // The file as the user named it.
        {"nope.cfg", "nope.cfg: file not found"},
        {"FOLDER", "FOLDER.CFG: it is a directory"},
        // The line is longer than 255 characters and names the file whole.
        {std::string(251, 'n'), std::string(251, 'n') + ".CFG: file not found"},
    };
    for (const auto& c : cases) {
        Drasko drasko;
        MakeDirectory(drasko.work / "FOLDER.CFG");
        drasko.Write("A.TAG", "a cat\r\n");
        RunResult result = drasko.Run({c.parameter, "*.TAG"});
        EXPECT_EQ(result.exit_code, 255) << c.parameter;
        EXPECT_EQ(result.out, kBanner) << c.parameter;
        EXPECT_EQ(result.err, "drasko: cannot open " + c.shown + "\n") << c.parameter;
        EXPECT_FALSE(drasko.Exists("A.NEW")) << c.parameter;
    }
}

// Definition lines, counted past comments and blank lines: 200 are allowed, 201 are not.
TEST(DraskoRun, AllowsAtMost200Definitions) {
    for (int count : {200, 201}) {
        Drasko drasko;
        std::vector<std::string> lines = {"% keywords", "", "   ; numbered", "    "};
        for (int i = 1; i <= count; ++i) lines.push_back("k" + std::to_string(i) + " v" + std::to_string(i));
        drasko.Write("KEYS.CFG", CrLfLines(lines));
        drasko.Write("A.TAG", "k200 k7\r\n");
        RunResult result = drasko.Run({"KEYS", "A.TAG"});
        if (count == 200) {
            EXPECT_EQ(result.exit_code, 0);
            EXPECT_EQ(result.out, kBanner + Total(200) + Processing("A.TAG", "A.NEW"));
            EXPECT_EQ(drasko.Read("A.NEW"), "V200 V7\r\n");
        } else {
            EXPECT_EQ(result.exit_code, 255);
            EXPECT_EQ(result.out, kBanner);
            EXPECT_EQ(result.err, "drasko: KEYS.CFG: too many keywords (more than 200)\n");
            EXPECT_FALSE(drasko.Exists("A.NEW"));
        }
    }
}

TEST(DraskoRun, ConvertsByTheDefinitionsInTheirOrder) {
    Drasko drasko;
    drasko.Write("KEYS.CFG", CrLfLines({
                                 "% comment",
                                 "   ; comment after blanks",
                                 "",
                                 "   ",
                                 "teh THE",
                                 "\t;semi colon",  // a TAB before the ";": a definition
                                 "me X",
                                 "gone",
                                 "alpha beta",
                                 "beta gamma",
                                 "zq" + std::string(35, ' ') + "WXYZ",  // cut at column 40
                             }));
    drasko.Write("IN.TAG", CrLfLines({
                               "teh cat sat on TeH mat",
                               "",
                               "HOME is where the Gone is",
                               "x;semi and semi",
                               "alpha",
                               "zq",
                               "",
                               "  blanks\tand a tab stay   ",
                               "",
                           }) + "last line without end");
    RunResult result = drasko.Run({"KEYS", "IN.TAG"});
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.out, kBanner + Total(7) + Processing("IN.TAG", "IN.NEW"));
    EXPECT_EQ(drasko.Read("IN.NEW"), CrLfLines({
                                         "THE cat sat on THE mat",
                                         "",
                                         "HOX is where the  is",
                                         "xCOLON and semi",
                                         "GAMMA",
                                         "WXY",
                                         "",
                                         "  blanks\tand a tab stay   ",
                                         "",
                                         "last line without end",
                                     }));
}

// Without definitions every line is copied as read: cut at 255 characters, an LF on its own
// a line end, the rest after 1Ah dropped, every line ended by CR LF.
TEST(DraskoRun, CopiesLinesAsReadWithoutDefinitions) {
    Drasko drasko;
    drasko.Write("KEYS.CFG", "; only comments\r\n\r\n   %% and blanks\r\n");
    const std::string long_line = std::string(250, 'x') + "12345" + "cut off";
    drasko.Write("IN.TAG", long_line + "\r\nnext\r\nan LF\ninside\r\n\x82\x94 code page\r\n\r\nend\x1A" + "after end\r\n");
    RunResult result = drasko.Run({"KEYS", "IN.TAG"});
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.out, kBanner + Total(0) + Processing("IN.TAG", "IN.NEW") +
                              "■ IN.TAG: bytes follow its end-of-file mark (1Ah); the conversion stopped at the mark\n" +
                              Cut("IN.TAG", 1));
    EXPECT_EQ(drasko.Read("IN.NEW"), std::string(250, 'x') + "12345\r\nnext\r\nan LF\r\ninside\r\n\x82\x94 code page\r\n\r\nend\r\n");
}

// The conversion stops at the first 1Ah; an input that goes on behind it with anything but
// more 1Ah bytes is named, so that no one takes the NEW file for all of it. The bytes behind
// the mark are looked at beyond the part of the input read at a time, too.
TEST(DraskoRun, NamesAnInputThatGoesOnAfterItsEndMark) {
    const std::string told = "■ IN.TAG: bytes follow its end-of-file mark (1Ah); the conversion stopped at the mark\n";
    const std::string padding(9 << 20, '\x1A');
    struct Case {
        std::string label;
        std::string input;
        bool named;
    };
    const Case cases[] = {
        {"lines after the mark", "a cat\r\n\x1A" "b cat\r\n", true},
        {"a mark inside a line", "a cat\x1A" "b\r\n", true},
        {"one byte after marks", "a cat\r\n\x1A\x1A\x1A\r", true},
        {"marks as padding", "a cat\r\n\x1A\x1A\x1A", false},
        {"a mark at the end", "a cat\r\n\x1A", false},
        {"no mark", "a cat\r\n", false},
        {"data after megabytes of marks", "a cat\r\n" + padding + "more\r\n", true},
        {"megabytes of marks", "a cat\r\n" + padding, false},
    };
    for (const Case& c : cases) {
        Drasko drasko;
        drasko.Write("KEYS.CFG", "cat DOG\r\n");
        drasko.Write("IN.TAG", c.input);
        RunResult result = drasko.Run({"KEYS", "IN.TAG"});
        EXPECT_EQ(result.exit_code, 0) << c.label;
        EXPECT_EQ(result.out, kBanner + Total(1) + Processing("IN.TAG", "IN.NEW") + (c.named ? told : ""))
            << c.label;
        EXPECT_EQ(drasko.Read("IN.NEW").substr(0, 7), "a DOG\r\n") << c.label;
    }
}

// The NEW file takes its input's line ends: CR LF, LF or CR, whichever all its lines end
// with; CR LF for a mix, and for an input of one line without end.
TEST(DraskoRun, TheNewFileTakesTheLineEndsOfItsInput) {
    struct Case {
        std::string label;
        std::string input;
        std::string output;
    };
    const std::string long_x(300, 'x');
    const std::string cut_x(255, 'x');
    const Case cases[] = {
        {"CR LF", "teh cat\r\n\r\nlast\r\n", "THE cat\r\n\r\nlast\r\n"},
        {"LF", "teh cat\n\nlast\n", "THE cat\n\nlast\n"},
        {"CR", "teh cat\r\rlast\r", "THE cat\r\rlast\r"},
        {"LF, no final end", "teh cat\nlast", "THE cat\nlast\n"},
        {"CR, no final end", "teh\rlast", "THE\rlast\r"},
        {"one line, no end", "teh cat", "THE cat\r\n"},
        {"LF then CR", "teh\n\rlast\n", "THE\r\n\r\nlast\r\n"},
        {"CR LF then LF", "teh\r\nlast\n", "THE\r\nlast\r\n"},
        {"LF, a CR LF at the end", "teh\nb\nlast\r\n", "THE\r\nB\r\nlast\r\n"},
        {"LF, 1Ah inside", "teh\nlast\n\x1A" "after\r\n", "THE\nlast\n"},
        {"LF, mixed after 1Ah", "teh\nlast\x1A\r\r\n", "THE\nlast\n"},
        {"LF, a long line", "teh " + long_x + "\nlast\n", "THE " + cut_x.substr(4) + "\nlast\n"},
        {"empty", "", ""},
    };
    for (const Case& c : cases) {
        Drasko drasko;
        drasko.Write("KEYS.CFG", "teh THE\nb B\n");
        drasko.Write("IN.TAG", c.input);
        RunResult result = drasko.Run({"KEYS", "IN.TAG"});
        EXPECT_EQ(result.exit_code, 0) << c.label;
        EXPECT_EQ(drasko.Read("IN.NEW"), c.output) << c.label;
        EXPECT_EQ(drasko.Read("IN.TAG"), c.input) << c.label;
    }
}

// A line longer than the part of the input held at a time: its first 255 characters are
// converted and its rest skipped, whatever its length. A CR LF far behind it makes the file
// one of mixed line ends, written with CR LF throughout.
TEST(DraskoRun, ConvertsTheStartOfALineOfManyMegabytes) {
    Drasko drasko;
    drasko.Write("KEYS.CFG", "teh THE\r\n");
    const std::string huge = "teh " + std::string(20 << 20, 'x');
    drasko.Write("LF.TAG", "teh\n" + huge + "\nteh end\n" + huge);
    drasko.Write("MIXED.TAG", "teh\n" + huge + "\nteh end\n" + huge + "\r\n");
    RunResult result = drasko.Run({"KEYS", "*.TAG"});
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.out, kBanner + Total(1) + Processing("LF.TAG", "LF.NEW") + Cut("LF.TAG", 2) +
                              Processing("MIXED.TAG", "MIXED.NEW") + Cut("MIXED.TAG", 2));
    const std::string start = "THE " + std::string(251, 'x');
    EXPECT_EQ(drasko.Read("LF.NEW"), "THE\n" + start + "\nTHE end\n" + start + "\n");
    EXPECT_EQ(drasko.Read("MIXED.NEW"), "THE\r\n" + start + "\r\nTHE end\r\n" + start + "\r\n");
}

TEST(DraskoRun, ReplacesANewFileOfTheSameName) {
    Drasko drasko;
    drasko.Write("KEYS.CFG", "cat DOG\r\n");
    drasko.Write("A.TAG", "cat\r\n");
    drasko.Write("A.NEW", "an older and much longer conversion\r\nwith two lines\r\n");
    RunResult result = drasko.Run({"KEYS", "A.TAG"});
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(drasko.Read("A.NEW"), "DOG\r\n");
}

// An existing NEW file that is an input of the run or the keyword file, through a symbolic
// or a hard link, is never written: that input is skipped with a line, and every file and
// link stays as it was.
TEST(DraskoRun, SkipsAnInputWhoseNewFileIsAnInputOrTheKeywordFile) {
    struct Case {
        std::string label;
        std::string link;    // the NEW file, a link
        std::string target;  // what it links to
        bool hard;
    };
    const Case cases[] = {
        {"symbolic link to the input", "A.NEW", "A.TAG", false},
        {"hard link of the input", "A.NEW", "A.TAG", true},
        {"symbolic link to another input", "A.NEW", "B.TAG", false},
        {"hard link of the keyword file", "A.NEW", "KEYS.CFG", true},
        {"symbolic link to the keyword file by another path", "A.NEW", "./KEYS.CFG", false},
    };
    for (const Case& c : cases) {
        Drasko drasko;
        drasko.Write("KEYS.CFG", "cat DOG\r\n");
        drasko.Write("A.TAG", "a cat\r\n");
        drasko.Write("B.TAG", "b cat\r\n");
        if (c.hard) {
            ASSERT_EQ(link((drasko.work / c.target).c_str(), (drasko.work / c.link).c_str()), 0) << c.label;
        } else {
            ASSERT_EQ(symlink(c.target.c_str(), (drasko.work / c.link).c_str()), 0) << c.label;
        }
        RunResult result = drasko.Run({"KEYS", "*.TAG"});
        EXPECT_EQ(result.exit_code, 0) << c.label;
        const std::string shown_target = c.target.substr(c.target.rfind('/') + 1);
        EXPECT_EQ(result.out, kBanner + Total(1) + "■ Skipping: A.TAG (A.NEW is the same file as " + shown_target +
                                  ")\n" + Processing("B.TAG", "B.NEW"))
            << c.label;
        EXPECT_EQ(drasko.Read("A.TAG"), "a cat\r\n") << c.label;
        EXPECT_EQ(drasko.Read("B.TAG"), "b cat\r\n") << c.label;
        EXPECT_EQ(drasko.Read("KEYS.CFG"), "cat DOG\r\n") << c.label;
        EXPECT_EQ(drasko.Read("B.NEW"), "b DOG\r\n") << c.label;
        struct stat info {};
        ASSERT_EQ(lstat((drasko.work / c.link).c_str(), &info), 0) << c.label;
        EXPECT_EQ(S_ISLNK(info.st_mode), !c.hard) << c.label;
        EXPECT_EQ(ListDirectory(drasko.work.path).size(), 5u) << c.label;
    }
}

// A NEW file that is a symbolic link to a file of no input is written through it: the file
// it names takes the conversion, and the link stays.
TEST(DraskoRun, WritesANewFileThroughItsLink) {
    Drasko drasko;
    MakeDirectory(drasko.work / "kept");
    drasko.Write("KEYS.CFG", "cat DOG\r\n");
    drasko.Write("A.TAG", "a cat\r\n");
    drasko.Write("kept/A.OUT", "an older conversion\r\n");
    ASSERT_EQ(symlink("kept/A.OUT", (drasko.work / "A.NEW").c_str()), 0);
    RunResult result = drasko.Run({"KEYS", "A.TAG"});
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.out, kBanner + Total(1) + Processing("A.TAG", "A.NEW"));
    EXPECT_EQ(drasko.Read("kept/A.OUT"), "a DOG\r\n");
    struct stat info {};
    ASSERT_EQ(lstat((drasko.work / "A.NEW").c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    EXPECT_EQ(ListDirectory(drasko.work / "kept"), (std::vector<std::string>{"A.OUT"}));
}

// Plain files only (mask 20h), in the order of the directory search; an input without
// extension gets ".NEW".
TEST(DraskoRun, ConvertsEveryPlainFileThatMatches) {
    Drasko drasko;
    drasko.Write("KEYS.CFG", "cat DOG\r\n");
    drasko.Write("B.TAG", "b cat\r\n");
    drasko.Write("A.TAG", "a cat\r\n");
    drasko.Write("C.tag", "c cat\r\n");
    drasko.Write(".HIDDEN.TAG", "hidden cat\r\n");
    drasko.Write("C.TXT", "c text cat\r\n");
    drasko.Write("PLAIN", "plain cat\r\n");
    MakeDirectory(drasko.work / "D.TAG");
    drasko.Write("READONLY.TAG", "read-only cat\r\n");
    chmod((drasko.work / "READONLY.TAG").c_str(), 0444);

    RunResult result = drasko.Run({"KEYS", "*.tag"});
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.out, kBanner + Total(1) + Processing("A.TAG", "A.NEW") + Processing("B.TAG", "B.NEW") +
                              Processing("C.tag", "C.NEW") + Processing("READONLY.TAG", "READONLY.NEW"));
    EXPECT_EQ(drasko.Read("A.NEW"), "a DOG\r\n");
    EXPECT_EQ(drasko.Read("C.NEW"), "c DOG\r\n");
    EXPECT_EQ(drasko.Read("READONLY.NEW"), "read-only DOG\r\n");
    EXPECT_FALSE(drasko.Exists(".HIDDEN.NEW"));

    result = drasko.Run({"KEYS", "PLAIN"});
    EXPECT_EQ(result.out, kBanner + Total(1) + Processing("PLAIN", "PLAIN.NEW"));
    EXPECT_EQ(drasko.Read("PLAIN.NEW"), "plain DOG\r\n");

    result = drasko.Run({"KEYS", "*.XYZ"});
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.out, kBanner + Total(1));
}

// Host names are kept whole: the NEW file is the input's name up to its last "." followed
// by ".NEW", and the line that names both shows them whole, also past 255 characters.
TEST(DraskoRun, ConvertsLinuxNamesToTheirWholeNewNames) {
    struct Case {
        std::string input;
        std::string output;
    };
    const Case cases[] = {
        {"taglines-2024.txt", "taglines-2024.NEW"},
        {"my.old.taglines.tag", "my.old.taglines.NEW"},
        {"no-extension", "no-extension.NEW"},
        {"with blanks.tag", "with blanks.NEW"},
        {"LONGNAME.TAGS", "LONGNAME.NEW"},
        {std::string(240, 'x') + ".TAG", std::string(240, 'x') + ".NEW"},
        {std::string(250, 'y') + ".TAGS", std::string(250, 'y') + ".NEW"},
        // The longest name a host directory holds, and its NEW name of the same length.
        {std::string(251, 'y') + ".tag", std::string(251, 'y') + ".NEW"},
    };
    for (const Case& c : cases) {
        Drasko drasko;
        drasko.Write("KEYS.CFG", "cat DOG\r\n");
        drasko.Write(c.input, "a cat\r\n");
        RunResult result = drasko.Run({"KEYS", c.input});
        EXPECT_EQ(result.exit_code, 0) << c.input;
        EXPECT_EQ(result.out, kBanner + Total(1) + Processing(c.input, c.output)) << c.input;
        EXPECT_EQ(drasko.Read(c.output), "a DOG\r\n") << c.input;
        EXPECT_EQ(drasko.Read(c.input), "a cat\r\n") << c.input;
        EXPECT_EQ(ListDirectory(drasko.work.path).size(), 3u) << c.input;
    }
}

// Two inputs whose names differ only past DOS's eight characters each get their own NEW file.
TEST(DraskoRun, InputsThatShareTheirFirstEightCharactersKeepTheirOwnNewFiles) {
    Drasko drasko;
    drasko.Write("KEYS.CFG", "cat DOG\r\n");
    drasko.Write("taglines-one.txt", "one cat\r\n");
    drasko.Write("taglines-two.txt", "two cat\r\n");
    RunResult result = drasko.Run({"KEYS", "taglines-*.txt"});
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.out, kBanner + Total(1) + Processing("taglines-one.txt", "taglines-one.NEW") +
                              Processing("taglines-two.txt", "taglines-two.NEW"));
    EXPECT_EQ(drasko.Read("taglines-one.NEW"), "one DOG\r\n");
    EXPECT_EQ(drasko.Read("taglines-two.NEW"), "two DOG\r\n");
}

// A pattern with a directory converts the files found there, each NEW file beside its input,
// never a file of the same name in the current directory.
TEST(DraskoRun, APatternWithADirectoryConvertsTheFilesThere) {
    Drasko drasko;
    std::filesystem::create_directories(drasko.work / "sub");
    drasko.Write("KEYS.CFG", "cat DOG\r\n");
    drasko.Write("sub/A.TAG", "sub cat\r\n");
    drasko.Write("A.TAG", "here cat\r\n");
    RunResult result = drasko.Run({"KEYS", "sub/*.TAG"});
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.out, kBanner + Total(1) + Processing("sub/A.TAG", "sub/A.NEW"));
    EXPECT_EQ(drasko.Read("sub/A.NEW"), "sub DOG\r\n");
    EXPECT_EQ(drasko.Read("A.TAG"), "here cat\r\n");
    EXPECT_FALSE(std::filesystem::exists(drasko.work / "A.NEW"));
}

// A later input of the run whose NEW file an earlier one has just written is skipped: the
// first NEW file and the later input stay as they are.
TEST(DraskoRun, SkipsAnInputWhoseNewFileThisRunHasWritten) {
    struct Case {
        std::vector<std::string> inputs;  // in the order of the search
        std::string pattern;
        std::string output;
    };
    const Case cases[] = {
        {{"A.TAG", "A.TXT"}, "A.*", "A.NEW"},
        {{"a.tag", "A.TXT"}, "a.*", "a.NEW"},  // one NEW file: names are matched without case
        {{"A", "A.TAG"}, "A*.*", "A.NEW"},
        {{"list.2023.tag", "list.2023.txt"}, "list.2023.*", "list.2023.NEW"},
    };
    for (const Case& c : cases) {
        Drasko drasko;
        drasko.Write("KEYS.CFG", "cat DOG\r\n");
        drasko.Write(c.inputs[0], "first cat\r\n");
        drasko.Write(c.inputs[1], "second cat\r\n");
        RunResult result = drasko.Run({"KEYS", c.pattern});
        EXPECT_EQ(result.exit_code, 0) << c.pattern;
        EXPECT_EQ(result.out, kBanner + Total(1) + Processing(c.inputs[0], c.output) + "■ Skipping: " +
                                  c.inputs[1] + " (" + c.inputs[0] + " was converted to " + c.output +
                                  " in this run)\n")
            << c.pattern;
        EXPECT_EQ(drasko.Read(c.output), "first DOG\r\n") << c.pattern;
        EXPECT_EQ(drasko.Read(c.inputs[1]), "second cat\r\n") << c.pattern;
        EXPECT_EQ(ListDirectory(drasko.work.path).size(), 4u) << c.pattern;
    }
}

// A name that does not fit 255 characters is never cut and then used: a parameter, the
// keyword file's name or a NEW name too long is refused with a line that names it whole.
TEST(DraskoRun, RefusesANameLongerThan255Characters) {
    const std::string long_keys = std::string(252, 'k');  // 256 characters with ".CFG"
    const std::string long_dir = std::string(200, 'd');
    const std::string long_path = long_dir + "/" + std::string(51, 'k') + ".CFG";  // 256
    struct Case {
        std::vector<std::string> args;
        std::string refused;  // the name in the error line
    };
    const Case cases[] = {
        {{long_keys, "A.TAG"}, long_keys + ".CFG"},
        {{long_keys + ".TXT", "A.TAG"}, long_keys + ".TXT"},
        {{long_path, "A.TAG"}, long_path},
        {{"KEYS", long_dir + "/" + std::string(55, '?')}, long_dir + "/" + std::string(55, '?')},
    };
    for (const Case& c : cases) {
        Drasko drasko;
        MakeDirectory(drasko.work / long_dir);
        drasko.Write("KEYS.CFG", "cat DOG\r\n");
        // What the names cut to 255 would be.
        drasko.Write(long_keys + ".CF", "cat DOG\r\n");
        drasko.Write(long_path.substr(0, 255), "cat DOG\r\n");
        drasko.Write("A.TAG", "a cat\r\n");
        RunResult result = drasko.Run(c.args);
        EXPECT_EQ(result.exit_code, 255) << c.refused.size();
        EXPECT_EQ(result.out, kBanner) << c.refused.size();
        EXPECT_EQ(result.err, "drasko: " + c.refused + ": name longer than 255 characters\n") << c.refused.size();
        EXPECT_FALSE(drasko.Exists("A.NEW")) << c.refused.size();
    }

    // A NEW name of 256 characters: that input is skipped, the others are converted.
    Drasko drasko;
    const std::string input = std::string(252, 'n');
    drasko.Write("KEYS.CFG", "cat DOG\r\n");
    drasko.Write(input, "n cat\r\n");
    drasko.Write("o", "o cat\r\n");
    RunResult result = drasko.Run({"KEYS", "*"});
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.out, kBanner + Total(1) + "■ Skipping: " + input +
                              " (its NEW name would be longer than 255 characters)\n" + Processing("o", "o.NEW"));
    EXPECT_EQ(drasko.Read(input), "n cat\r\n");
    EXPECT_EQ(drasko.Read("o.NEW"), "o DOG\r\n");
}

// Definitions that bring their keywords back: the run ends, the line is written as it stood
// when the conversion was stopped, and each file says so once.
TEST(DraskoRun, StopsEndlessConversionsWithOneNoticePerFile) {
    Drasko drasko;
    drasko.Write("KEYS.CFG", CrLfLines({"q qz", "cat DOG", "dog cat"}));
    drasko.Write("ONE.TAG", CrLfLines({"fine", "q", "still fine", "Q again"}));
    drasko.Write("TWO.TAG", CrLfLines({"my cat"}));
    drasko.Write("THREE.TAG", CrLfLines({"nothing to do"}));
    RunResult result = drasko.Run({"KEYS", "*.TAG"});
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_FALSE(result.timed_out);
    auto notice = [](int lines, int first) {
        return "■ Warning: the keywords bring each other back in " + std::to_string(lines) +
               " line(s), the first is line " + std::to_string(first) +
               "; they were written as they stood when the conversion was stopped\n";
    };
    EXPECT_EQ(result.out, kBanner + Total(3) + Processing("ONE.TAG", "ONE.NEW") + notice(2, 2) +
                              Processing("THREE.TAG", "THREE.NEW") + Processing("TWO.TAG", "TWO.NEW") +
                              notice(1, 1));
    // "Q" followed by "Z"s has grown to 255 characters, where each replacement gives it back.
    std::string grown = "Q" + std::string(254, 'Z');
    EXPECT_EQ(drasko.Read("ONE.NEW"), CrLfLines({"fine", grown, "still fine", grown}));
    std::string two = drasko.Read("TWO.NEW");
    EXPECT_TRUE(two == "my CAT\r\n" || two == "my DOG\r\n") << two;
    EXPECT_EQ(drasko.Read("THREE.NEW"), "nothing to do\r\n");
}

// The lines of a file are converted on all cores: many threads write, byte for byte, what
// one thread writes, and tell the same, over inputs of many segments.
TEST(DraskoRun, ManyThreadsWriteWhatOneThreadWrites) {
    Drasko drasko;
    drasko.Write("KEYS.CFG", CrLfLines({"teh THE", "q qz", "cat DOG", "dog cat", "recieve receive"}));
    // The input, or with converted set what the conversion makes of it.
    auto lines = [](const std::string& end, const std::string& last_end, bool converted) {
        std::string bytes;
        for (int i = 1; i <= 400000; ++i) {
            if (i == 250000 || i == 390000) {
                bytes += converted ? "Q" + std::string(254, 'Z') : "q";  // never ends
            } else if (i % 10007 == 0) {
                bytes += (converted ? "THE " : "teh ") + std::string(converted ? 251 : 400, 'x');
            } else {
                bytes += (converted ? "THE line " : "teh line ") + std::to_string(i) + (converted ? " of RECEIVE" : " of recieve");
            }
            bytes += i == 400000 ? last_end : end;
        }
        return bytes;
    };
    drasko.Write("CRLF.TAG", lines("\r\n", "\r\n", false));
    drasko.Write("LF.TAG", lines("\n", "\n", false));
    drasko.Write("MIXED.TAG", lines("\n", "\r\n", false));
    const std::string crlf = lines("\r\n", "\r\n", true);
    const std::string lf = lines("\n", "\n", true);
    const std::string notice = "■ Warning: the keywords bring each other back in 2 line(s), the first is line 250000; "
                               "they were written as they stood when the conversion was stopped\n";
    const std::string expected_out = kBanner + Total(5) + Processing("CRLF.TAG", "CRLF.NEW") + notice +
                                     Cut("CRLF.TAG", 39) + Processing("LF.TAG", "LF.NEW") + notice +
                                     Cut("LF.TAG", 39) + Processing("MIXED.TAG", "MIXED.NEW") + notice +
                                     Cut("MIXED.TAG", 39);
    RunResult one = drasko.Run({"KEYS", "*.TAG"}, "1");
    EXPECT_EQ(one.exit_code, 0);
    EXPECT_EQ(one.out, expected_out);
    EXPECT_TRUE(drasko.Read("CRLF.NEW") == crlf);
    EXPECT_TRUE(drasko.Read("LF.NEW") == lf);
    EXPECT_TRUE(drasko.Read("MIXED.NEW") == crlf);
    for (const std::string threads : {"2", "8", "64"}) {
        RunResult many = drasko.Run({"KEYS", "*.TAG"}, threads);
        EXPECT_EQ(many.exit_code, 0) << threads;
        EXPECT_EQ(many.out, one.out) << threads;
        EXPECT_TRUE(drasko.Read("CRLF.NEW") == crlf) << threads;
        EXPECT_TRUE(drasko.Read("LF.NEW") == lf) << threads;
        EXPECT_TRUE(drasko.Read("MIXED.NEW") == crlf) << threads;
    }
}

// A pattern that matches the NEW file of another match too (a second run over "*.*"): that
// NEW file is an input of the run and is not replaced, and the line says so in those words.
TEST(DraskoRun, SaysSoWhenTheOutputIsAMatchItself) {
    Drasko drasko;
    drasko.Write("KEYS.CFG", "cat DOG\r\n");
    drasko.Write("A.TAG", "a cat\r\n");
    drasko.Write("A.NEW", "kept\r\n");
    RunResult result = drasko.Run({"KEYS", "A.*"});
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.out, kBanner + Total(1) + "■ Skipping: A.NEW (its extension is NEW already)\n" +
                              "■ Skipping: A.TAG (A.NEW is one of the files to convert)\n");
    EXPECT_EQ(drasko.Read("A.NEW"), "kept\r\n");
}

// An input with the extension NEW would be its own output: it is left as it is.
TEST(DraskoRun, SkipsAnInputThatWouldBeItsOwnOutput) {
    for (const std::string name : {"OLD.NEW", "old.new"}) {
        Drasko drasko;
        drasko.Write("KEYS.CFG", "cat DOG\r\n");
        const std::string bytes = "a cat\r\nno end";
        drasko.Write(name, bytes);
        RunResult result = drasko.Run({"KEYS", name});
        EXPECT_EQ(result.exit_code, 0) << name;
        EXPECT_EQ(result.out, kBanner + Total(1) + "■ Skipping: " + name + " (its extension is NEW already)\n") << name;
        EXPECT_EQ(drasko.Read(name), bytes) << name;
        EXPECT_EQ(ListDirectory(drasko.work.path), (std::vector<std::string>{"KEYS.CFG", name})) << name;
    }
}

// The matches are collected before the first conversion: the NEW files this run writes are
// no inputs of it, whatever the pattern.
TEST(DraskoRun, ConvertsOnlyTheFilesThatMatchedAtTheStart) {
    Drasko drasko;
    drasko.Write("KEYS.CFG", "cat DOG\r\n");
    drasko.Write("A.TAG", "a cat\r\n");
    drasko.Write("B", "b cat\r\n");
    RunResult result = drasko.Run({"KEYS.CFG", "*.*"});
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.out, kBanner + Total(1) + Processing("A.TAG", "A.NEW") + Processing("B", "B.NEW") +
                              Processing("KEYS.CFG", "KEYS.NEW"));
    EXPECT_EQ(drasko.Read("A.NEW"), "a DOG\r\n");
    EXPECT_EQ(drasko.Read("B.NEW"), "b DOG\r\n");
    EXPECT_EQ(drasko.Read("KEYS.NEW"), "DOG DOG\r\n");
}

// An output that cannot be created ends the run with a line that names it and the DOS error
// number as the exit code; the files converted before stay.
TEST(DraskoRun, EndsWithTheErrorNumberWhenAnOutputCannotBeCreated) {
    Drasko drasko;
    drasko.Write("KEYS.CFG", "cat DOG\r\n");
    drasko.Write("A.TAG", "a cat\r\n");
    drasko.Write("B.TAG", "b cat\r\n");
    MakeDirectory(drasko.work / "B.NEW");
    RunResult result = drasko.Run({"KEYS", "*.TAG"});
    EXPECT_EQ(result.out, kBanner + Total(1) + Processing("A.TAG", "A.NEW") + Processing("B.TAG", "B.NEW"));
    EXPECT_EQ(result.err, "drasko: cannot create B.NEW: access denied\n");
    EXPECT_EQ(result.exit_code, 5);
    EXPECT_EQ(drasko.Read("A.NEW"), "a DOG\r\n");
    EXPECT_EQ(drasko.Read("B.TAG"), "b cat\r\n");
}

}  // namespace
