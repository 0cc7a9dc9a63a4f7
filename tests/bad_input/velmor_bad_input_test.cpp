// VELMOR run for real on bad input: odd bytes in its inputs and in an existing output file,
// directories and unreadable files where files belong, read-only and missing directories,
// odd names. Each run ends as the plain model of its steps says, or with the line that names
// what failed, and every input is intact.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/bad_input/bad_input_support.h"
#include "tests/sorter/velmor_model.h"
#include "tests/support/program_run.h"
#include "tests/support/scoped_mode.h"

namespace {

const std::string kWorkDir = "velmor-1";  // the first work directory's name
const std::string kRunsStay = "\xFE The runs stay in " + kWorkDir + "\n";

struct VelmorScene {
    TempDir program;
    TempDir work;
    VelmorScene() { CopyPrograms(program.path, {"velmor"}); }
    RunResult Run(const std::vector<std::string>& args) const {
        ProgramRun run;
        run.args = args;
        run.cwd = work.path;
        run.timeout_seconds = 60;
        return RunProgram(program / "velmor", run);
    }
    void Write(const std::string& name, const std::string& bytes) const { WriteFileBytes(work / name, bytes); }
    std::string Read(const std::string& name) const { return ReadFileBytes(work / name); }
};

struct OddContent {
    std::string label;
    std::string bytes;
};

std::vector<OddContent> OddContents() {
    return {
        {"binary with NUL bytes", BinaryBytes(8, 8192)},
        {"only NUL bytes", std::string(3000, '\0')},
        {"a megabyte line", MegabyteLine('x') + "\r\nshort\r\n"},
        {"CR-only line ends", "c\rb\ra"},
        {"LF-only line ends", "b\na\n"},
        {"empty", ""},
    };
}

const ModelInput kPlainInput{"A.TAG", "b\r\na\r\n"};

// ---- Odd bytes -------------------------------------------------------------------------

TEST(VelmorBadInput, InputContents) {
    for (const OddContent& c : OddContents()) {
        VelmorScene scene;
        scene.Write(kPlainInput.name, kPlainInput.bytes);
        scene.Write("X.TAG", c.bytes);
        RunResult result = scene.Run({"A.TAG", "X.TAG", "OUT.TAG"});
        ModelResult model = ModelVelmor({kPlainInput, {"X.TAG", c.bytes}}, std::nullopt, "OUT.TAG");
        EXPECT_EQ(result.exit_code, 0) << c.label;
        EXPECT_EQ(result.out, ConsoleUtf8(model.out)) << c.label;
        EXPECT_EQ(scene.Read("OUT.TAG"), model.output_file) << c.label;
        EXPECT_EQ(scene.Read("X.TAG"), c.bytes) << c.label;
        EXPECT_EQ(scene.Read("A.TAG"), kPlainInput.bytes) << c.label;
        EXPECT_EQ(ListDirectory(scene.work.path), (std::vector<std::string>{"A.TAG", "OUT.TAG", "X.TAG"}))
            << c.label;
    }
}

// An existing output file with odd bytes is merged in unchanged, in its own order.
TEST(VelmorBadInput, ExistingOutputContents) {
    // In lines of at most 255 characters and without text after a 1Ah: other output files
    // are refused (below).
    auto in_lines = [](const std::string& bytes) {
        std::string lines;
        for (std::size_t at = 0; at < bytes.size(); at += 200) lines += bytes.substr(at, 200) + "\r\n";
        return lines;
    };
    const std::vector<OddContent> contents = {
        {"binary with NUL bytes", in_lines(BinaryBytes(8, 8192, "\x1A\r\n"))},
        {"only NUL bytes", in_lines(std::string(3000, '\0'))},
        {"CR-only line ends", "c\rb\ra"},
        {"LF-only line ends", "b\na\n"},
        {"empty", ""},
        {"1Ah padding at the end", "b\r\na\r\n\x1A\x1A\x1A"},
        {"a line of 255 characters", std::string(255, 'x') + "\n"},
    };
    for (const OddContent& c : contents) {
        VelmorScene scene;
        scene.Write(kPlainInput.name, kPlainInput.bytes);
        scene.Write("OUT.TAG", c.bytes);
        RunResult result = scene.Run({"A.TAG", "OUT.TAG"});
        ModelResult model = ModelVelmor({kPlainInput}, c.bytes, "OUT.TAG");
        EXPECT_EQ(result.exit_code, 0) << c.label;
        EXPECT_EQ(result.out, ConsoleUtf8(model.out)) << c.label;
        EXPECT_EQ(scene.Read("OUT.TAG"), model.output_file) << c.label;
        EXPECT_EQ(ListDirectory(scene.work.path), (std::vector<std::string>{"A.TAG", "OUT.TAG"})) << c.label;
    }
}

// An output file read only up to its 1Ah would lose what follows, and one with a line longer
// than 255 characters would lose the rest of that line: it is refused before anything is made
// or moved.
TEST(VelmorBadInput, AnOutputFileThatWouldLoseTextIsRefused) {
    const std::string after_mark = ": goes on after an end-of-file mark (1Ah); it is left as it is\n";
    const std::string long_line = " is longer than 255 characters; it is left as it is\n";
    struct Refused {
        std::string label;
        std::string bytes;
        std::string message;
    };
    const Refused cases[] = {
        {"binary", BinaryBytes(8, 8192, "\r\n"), "OUT.TAG" + after_mark},
        {"a line after the mark", "b\r\n\x1A" "a\r\n", "OUT.TAG" + after_mark},
        {"the mark first", "\x1A\x1A" "after\r\n", "OUT.TAG" + after_mark},
        {"a megabyte line", "short\r\n" + MegabyteLine('x') + "\r\nshort\r\n", "OUT.TAG: line 2" + long_line},
        {"256 characters in LF lines", "a\nb\nc\n" + std::string(256, 'x'), "OUT.TAG: line 4" + long_line},
        {"256 characters in CR lines", "a\r" + std::string(256, 'x') + "\r", "OUT.TAG: line 2" + long_line},
    };
    for (const Refused& c : cases) {
        VelmorScene scene;
        scene.Write(kPlainInput.name, kPlainInput.bytes);
        scene.Write("OUT.TAG", c.bytes);
        RunResult result = scene.Run({"A.TAG", "OUT.TAG"});
        EXPECT_EQ(result.exit_code, 1) << c.label;
        EXPECT_EQ(result.out, "VELMOR V1.0 - tagline file sorter\n") << c.label;
        EXPECT_EQ(result.err, "velmor: " + c.message) << c.label;
        EXPECT_EQ(scene.Read("OUT.TAG"), c.bytes) << c.label;
        EXPECT_EQ(ListDirectory(scene.work.path), (std::vector<std::string>{"A.TAG", "OUT.TAG"})) << c.label;
    }
}

// ---- A directory where a file belongs ----------------------------------------------------

TEST(VelmorBadInput, DirectoryWhereAFileBelongs) {
    // An input named that is a directory is refused before anything is sorted; a pattern
    // never matches one.
    {
        VelmorScene scene;
        scene.Write(kPlainInput.name, kPlainInput.bytes);
        MakeDirectory(scene.work / "DIR.TAG");
        RunResult result = scene.Run({"A.TAG", "DIR.TAG", "OUT.TAG"});
        EXPECT_EQ(result.exit_code, 1);
        EXPECT_EQ(result.out, "VELMOR V1.0 - tagline file sorter\n");
        EXPECT_EQ(result.err, "velmor: DIR.TAG: a directory, not a file; nothing was sorted\n");
        EXPECT_FALSE(PathExists(scene.work / "OUT.TAG"));
        EXPECT_TRUE(std::filesystem::is_directory(scene.work / "DIR.TAG"));
        result = scene.Run({"*.TAG", "OUT.TAG"});
        ModelResult model = ModelVelmor({kPlainInput}, std::nullopt, "OUT.TAG");
        EXPECT_EQ(result.exit_code, 0);
        EXPECT_EQ(result.out, ConsoleUtf8(model.out));
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(scene.Read("OUT.TAG"), model.output_file);
    }
    // An output name that is a directory: the runs stay in the work directory.
    for (bool two_runs : {false, true}) {
        VelmorScene scene;
        scene.Write("A.TAG", "b\r\na\r\n");
        scene.Write("B.TAG", "d\r\nc\r\n");
        MakeDirectory(scene.work / "OUT.TAG");
        std::vector<std::string> args{"A.TAG"};
        if (two_runs) args.push_back("B.TAG");
        args.push_back("OUT.TAG");
        RunResult result = scene.Run(args);
        const std::string end = ConsoleUtf8(kRunsStay);
        EXPECT_EQ(result.err, two_runs ? "velmor: cannot create OUT.TAG: access denied\n"
                                       : "velmor: cannot rename work file 001 to OUT.TAG: access denied\n");
        EXPECT_EQ(result.exit_code, 1) << two_runs;
        ASSERT_GE(result.out.size(), end.size()) << two_runs;
        EXPECT_EQ(result.out.substr(result.out.size() - end.size()), end) << two_runs;
        EXPECT_TRUE(std::filesystem::is_directory(scene.work / "OUT.TAG")) << two_runs;
        EXPECT_EQ(ReadFileBytes(scene.work / kWorkDir + "/001"), "a\r\nb\r\n") << two_runs;
        if (two_runs) {
            EXPECT_EQ(ReadFileBytes(scene.work / kWorkDir + "/002"), "c\r\nd\r\n");
        }
        EXPECT_EQ(scene.Read("A.TAG"), "b\r\na\r\n") << two_runs;
    }
}

// ---- Permissions: they do not bite the superuser -------------------------------------------

TEST(VelmorBadInput, UnreadableInput) {
    if (RunningAsRoot()) GTEST_SKIP() << "runs as root: permissions do not bite";
    VelmorScene scene;
    scene.Write(kPlainInput.name, kPlainInput.bytes);
    scene.Write("B.TAG", "hidden\r\n");
    ScopedMode unreadable(scene.work / "B.TAG", 0);
    RunResult result = scene.Run({"A.TAG", "B.TAG", "OUT.TAG"});
    unreadable.Restore();
    ModelResult model = ModelVelmor({kPlainInput}, std::nullopt, "OUT.TAG");
    // The input is skipped with its message, and the run goes on.
    const std::string totals = "\xFE Total:";
    std::string expected = model.out;
    expected.insert(expected.find(totals), " error opening file B.TAG\n");
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.out, ConsoleUtf8(expected));
    EXPECT_EQ(scene.Read("OUT.TAG"), model.output_file);
    EXPECT_EQ(scene.Read("B.TAG"), "hidden\r\n");
}

// An output file that cannot be read could be neither merged nor replaced without losing its
// lines: the run stops before anything is made or moved.
TEST(VelmorBadInput, UnreadableOutput) {
    if (RunningAsRoot()) GTEST_SKIP() << "runs as root: permissions do not bite";
    VelmorScene scene;
    scene.Write(kPlainInput.name, kPlainInput.bytes);
    scene.Write("OUT.TAG", "former\r\n");
    ScopedMode unreadable(scene.work / "OUT.TAG", 0);
    RunResult result = scene.Run({"A.TAG", "OUT.TAG"});
    unreadable.Restore();
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.out, "VELMOR V1.0 - tagline file sorter\n");
    EXPECT_EQ(result.err, "velmor: cannot read OUT.TAG: access denied\n");
    EXPECT_EQ(scene.Read("OUT.TAG"), "former\r\n");
    EXPECT_EQ(ListDirectory(scene.work.path), (std::vector<std::string>{"A.TAG", "OUT.TAG"}));
}

TEST(VelmorBadInput, ReadOnlyDirectories) {
    if (RunningAsRoot()) GTEST_SKIP() << "runs as root: permissions do not bite";
    // The current directory: no work directory, nothing changes.
    {
        VelmorScene scene;
        scene.Write(kPlainInput.name, kPlainInput.bytes);
        scene.Write("OUT.TAG", "former\r\n");
        ScopedMode read_only(scene.work.path, 0555);
        RunResult result = scene.Run({"A.TAG", "OUT.TAG"});
        read_only.Restore();
        EXPECT_EQ(result.exit_code, 1);
        EXPECT_EQ(result.out, "VELMOR V1.0 - tagline file sorter\n");
        EXPECT_EQ(result.err, "velmor: cannot create a work directory beside OUT.TAG: access denied\n");
        EXPECT_EQ(ListDirectory(scene.work.path), (std::vector<std::string>{"A.TAG", "OUT.TAG"}));
        EXPECT_EQ(scene.Read("OUT.TAG"), "former\r\n");
    }
    // The output's directory: the work directory lies beside the output, so none can be
    // made; nothing changes.
    {
        VelmorScene scene;
        scene.Write(kPlainInput.name, kPlainInput.bytes);
        MakeDirectory(scene.work / "out");
        scene.Write("out/OUT.TAG", "former\r\n");
        ScopedMode read_only(scene.work / "out", 0555);
        RunResult result = scene.Run({"A.TAG", "out/OUT.TAG"});
        read_only.Restore();
        EXPECT_EQ(result.exit_code, 1);
        EXPECT_EQ(result.out, "VELMOR V1.0 - tagline file sorter\n");
        EXPECT_EQ(result.err, "velmor: cannot create a work directory beside out/OUT.TAG: access denied\n");
        EXPECT_EQ(scene.Read("out/OUT.TAG"), "former\r\n");
        EXPECT_EQ(ListDirectory(scene.work / "out"), std::vector<std::string>{"OUT.TAG"});
    }
}

// ---- Missing directories -----------------------------------------------------------------

TEST(VelmorBadInput, OutputInAMissingDirectory) {
    // The work directory lies beside the output: none can be made, and nothing is done.
    for (bool two_runs : {false, true}) {
        VelmorScene scene;
        scene.Write("A.TAG", "b\r\na\r\n");
        scene.Write("B.TAG", "d\r\nc\r\n");
        std::vector<std::string> args{"A.TAG"};
        if (two_runs) args.push_back("B.TAG");
        args.push_back("gone/OUT.TAG");
        RunResult result = scene.Run(args);
        EXPECT_EQ(result.exit_code, 1) << two_runs;
        EXPECT_EQ(result.out, "VELMOR V1.0 - tagline file sorter\n") << two_runs;
        EXPECT_EQ(result.err, "velmor: cannot create a work directory beside gone/OUT.TAG: path not found\n") << two_runs;
        EXPECT_FALSE(PathExists(scene.work / "gone")) << two_runs;
        EXPECT_EQ(ListDirectory(scene.work.path), (std::vector<std::string>{"A.TAG", "B.TAG"})) << two_runs;
    }
    // An input pattern in a missing directory matches nothing.
    VelmorScene scene;
    scene.Write(kPlainInput.name, kPlainInput.bytes);
    RunResult result = scene.Run({"gone/*.TAG", "A.TAG", "OUT.TAG"});
    ModelResult model = ModelVelmor({kPlainInput}, std::nullopt, "OUT.TAG");
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.out, ConsoleUtf8(model.out));
    EXPECT_EQ(scene.Read("OUT.TAG"), model.output_file);
}

// ---- Odd names -------------------------------------------------------------------------

// Inputs named with blanks, UTF-8 and raw high bytes (each within the 12 characters of a
// pattern), and an output named so, in a directory named so.
TEST(VelmorBadInput, OddNames) {
    const std::vector<ModelInput> inputs = {
        {"my tags.tag", "zeta\r\nalpha\r\n"},
        {"\xC3\x9C" "ber.tag", "\xC3\x9C" "ber\r\nalpha\r\n"},
        {"\xE9t\xE9 \xFF.tag", "\xE9t\xE9\r\nbeta\r\n"},
    };
    for (const OddName& directory : OddDirectoryNames()) {
        VelmorScene scene;
        MakeDirectory(scene.work / directory.name);
        const std::string output = directory.name + "/s\xC3\xB6rted all.tag";
        std::vector<std::string> args;
        for (const ModelInput& input : inputs) {
            scene.Write(input.name, input.bytes);
            args.push_back(input.name);
        }
        args.push_back(output);
        RunResult result = scene.Run(args);
        ModelResult model = ModelVelmor(inputs, std::nullopt, output);
        EXPECT_EQ(result.exit_code, 0) << directory.label;
        EXPECT_EQ(result.out, ConsoleUtf8(model.out)) << directory.label;
        EXPECT_EQ(scene.Read(output), model.output_file) << directory.label;
        for (const ModelInput& input : inputs) EXPECT_EQ(scene.Read(input.name), input.bytes) << directory.label;
    }
}

}  // namespace
