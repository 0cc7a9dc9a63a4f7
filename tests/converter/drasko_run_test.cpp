// DRASKO run for real on files in a temporary directory: standard output, exit code and
// the NEW files byte for byte.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "tests/support/program_run.h"

namespace {

const std::string kBanner = "■ Drasko V1.00\n";

std::string Total(int count) { return "■ Total keyWords defined: " + std::to_string(count) + "\n"; }

std::string Processing(const std::string& name, const std::string& output) {
    return "■ Processing: " + name + " to " + output + "\n";
}

// A program directory with drasko in it, and a separate current directory for the files.
struct Drasko {
    TempDir program;
    TempDir work;
    Drasko() { CopyPrograms(program.path, {"drasko"}); }

    RunResult Run(const std::vector<std::string>& args) {
        ProgramRun run;
        run.args = args;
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
    };
    for (const auto& c : cases) {
        Drasko drasko;
        MakeDirectory(drasko.work / "sub");
        drasko.Write(c.file, "cat DOG\r\n");
        // Decoys under the names as given: never read.
        drasko.Write("KEYS.TXT", "cat MOUSE\r\n");
        drasko.Write("LONGKEYWORDS.TXT", "cat MOUSE\r\n");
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
        std::string shown;  // the name in the message
    };
    const Case cases[] = {{"NOPE", "NOPE.CFG"}, {"nope.txt", "nope.CFG"}, {"FOLDER", "FOLDER.CFG"}};
    for (const auto& c : cases) {
        Drasko drasko;
        MakeDirectory(drasko.work / "FOLDER.CFG");
        drasko.Write("A.TAG", "a cat\r\n");
        RunResult result = drasko.Run({c.parameter, "*.TAG"});
        EXPECT_EQ(result.exit_code, 255) << c.parameter;
        EXPECT_EQ(result.out, kBanner + "■ Error: Can not open \"" + c.shown + "\"\n") << c.parameter;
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
            EXPECT_EQ(result.out, kBanner + "■ Error: Too many keyswords in \"KEYS.CFG\" (Max: 200 keywords)\n");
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

// Without definitions every line is copied as read: cut at 255 characters, an LF inside a
// line kept, the rest after 1Ah dropped, every line ended by CR LF.
TEST(DraskoRun, CopiesLinesAsReadWithoutDefinitions) {
    Drasko drasko;
    drasko.Write("KEYS.CFG", "; only comments\r\n\r\n   %% and blanks\r\n");
    const std::string long_line = std::string(250, 'x') + "12345" + "cut off";
    drasko.Write("IN.TAG", long_line + "\r\nnext\r\nan LF\ninside\r\n\x82\x94 code page\r\n\r\nend\x1A" + "after end\r\n");
    RunResult result = drasko.Run({"KEYS", "IN.TAG"});
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.out, kBanner + Total(0) + Processing("IN.TAG", "IN.NEW"));
    EXPECT_EQ(drasko.Read("IN.NEW"), std::string(250, 'x') + "12345\r\nnext\r\nan LF\ninside\r\n\x82\x94 code page\r\n\r\nend\r\n");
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

// Host names may be longer than a DOS name: the NEW file keeps the whole base name, and the
// line that names the input and its NEW file shows both whole, also past 255 characters.
TEST(DraskoRun, ALongInputNameIsShownWholeWithItsNewName) {
    struct Case {
        std::string name, output;
    } cases[] = {
        {std::string(240, 'x') + ".TAG", std::string(240, 'x') + ".NEW"},
        {std::string(250, 'y') + ".TAGS", std::string(250, 'y') + ".NEW"},
    };
    for (const auto& [name, output] : cases) {
        Drasko drasko;
        drasko.Write("KEYS.CFG", "cat DOG\r\n");
        drasko.Write(name, "a cat\r\n");
        RunResult result = drasko.Run({"KEYS", name});
        EXPECT_EQ(result.exit_code, 0) << name.size();
        EXPECT_EQ(result.out, kBanner + Total(1) + Processing(name, output)) << name.size();
        EXPECT_EQ(drasko.Read(output), "a DOG\r\n") << name.size();
        EXPECT_EQ(drasko.Read(name), "a cat\r\n") << name.size();
    }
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

// An output that cannot be created ends the run with the run-time error report; the files
// converted before stay.
TEST(DraskoRun, EndsWithTheRuntimeErrorWhenAnOutputCannotBeCreated) {
    Drasko drasko;
    drasko.Write("KEYS.CFG", "cat DOG\r\n");
    drasko.Write("A.TAG", "a cat\r\n");
    drasko.Write("B.TAG", "b cat\r\n");
    MakeDirectory(drasko.work / "B.NEW");
    RunResult result = drasko.Run({"KEYS", "*.TAG"});
    std::string before = kBanner + Total(1) + Processing("A.TAG", "A.NEW") + Processing("B.TAG", "B.NEW");
    ASSERT_EQ(result.out.substr(0, before.size()), before);
    const std::string report = "Runtime error ";
    std::string rest = result.out.substr(before.size());
    ASSERT_EQ(rest.substr(0, report.size()), report) << rest;
    std::string number = rest.substr(report.size());
    ASSERT_TRUE(number.size() >= 2 && number.back() == '\n' &&
                number.find_first_not_of("0123456789") == number.size() - 1)
        << rest;
    EXPECT_EQ(result.exit_code, std::stoi(number));
    EXPECT_NE(result.exit_code, 0);
    EXPECT_EQ(drasko.Read("A.NEW"), "a DOG\r\n");
    EXPECT_EQ(drasko.Read("B.TAG"), "b cat\r\n");
}

}  // namespace
