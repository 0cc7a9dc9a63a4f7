// DRASKO run for real on bad input: odd bytes in the keyword file and in the files to convert,
// directories and unreadable files where files belong, read-only and missing directories,
// odd names. Each run ends with its lines or with the error line or run-time error report
// that names the failure, and every input is intact.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/bad_input/bad_input_support.h"
#include "tests/sorter/velmor_model.h"
#include "tests/support/program_run.h"
#include "tests/support/scoped_mode.h"

namespace {

const std::string kBanner = kBox + " Drasko V1.00\n";
const std::string kInput = "teh cat\r\nline2\r\n";

std::string Total(int count) { return kBox + " Total keyWords defined: " + std::to_string(count) + "\n"; }
// The line as the console shows a name: code page 437 bytes in UTF-8.
std::string Processing(const std::string& name, const std::string& output) {
    return ConsoleUtf8("\xFE Processing: " + name + " to " + output + "\n");
}

std::string UpperAscii(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// Definition lines of a keyword file: neither blank nor a comment once spaces are trimmed.
int DefinitionCount(const std::string& bytes) {
    int count = 0;
    for (const std::string& line : TaglineRuleLines(bytes)) {
        std::size_t first = line.find_first_not_of(' ');
        if (first == std::string::npos) continue;
        if (line[first] == '%' || line[first] == ';') continue;
        ++count;
    }
    return count;
}

// The line end of a NEW file: the one form of line end that the input's lines have (up to
// its 1Ah), CR LF for a mix or for none.
std::string LineEndOf(const std::string& bytes) {
    bool crlf = false, lf = false, cr = false;
    for (std::size_t at = 0; at < bytes.size() && bytes[at] != '\x1A'; ++at) {
        if (bytes[at] == '\n') {
            lf = true;
        } else if (bytes[at] == '\r' && at + 1 < bytes.size() && bytes[at + 1] == '\n') {
            crlf = true;
            ++at;
        } else if (bytes[at] == '\r') {
            cr = true;
        }
    }
    if (lf && !crlf && !cr) return "\n";
    if (cr && !crlf && !lf) return "\r";
    return "\r\n";
}

// The conversion by the one definition "teh the": every line by the tagline rule, TEH in any
// case replaced by THE, each line ended like the input's.
std::string ConvertedByTeh(const std::string& bytes) {
    std::string result;
    for (std::string line : TaglineRuleLines(bytes)) {
        for (std::size_t at = UpperAscii(line).find("TEH"); at != std::string::npos;
             at = UpperAscii(line).find("TEH"))
            line.replace(at, 3, "THE");
        result += line + LineEndOf(bytes);
    }
    return result;
}

// The line after a file's conversion that tells how many of its lines were cut.
std::string CutNotice(const std::string& name, const std::string& bytes) {
    long cut = 0;
    for (const std::string& line : TaglineRuleLines(bytes, std::string::npos)) cut += line.size() > 255;
    if (cut == 0) return "";
    return kBox + " " + name + ": " + std::to_string(cut) +
           (cut == 1 ? " line longer than 255 characters, cut to its first 255\n"
                     : " lines longer than 255 characters, cut to their first 255\n");
}

// The line that names an input going on behind its first 1Ah with other bytes than 1Ah.
std::string MarkNotice(const std::string& name, const std::string& bytes) {
    std::size_t mark = bytes.find('\x1A');
    if (mark == std::string::npos || bytes.find_first_not_of('\x1A', mark) == std::string::npos) return "";
    return kBox + " " + name + ": bytes follow its end-of-file mark (1Ah); the conversion stopped at the mark\n";
}

struct DraskoScene {
    TempDir program;
    TempDir work;
    DraskoScene() { CopyPrograms(program.path, {"drasko"}); }
    RunResult Run(const std::vector<std::string>& args) const {
        ProgramRun run;
        run.args = args;
        run.cwd = work.path;
        run.timeout_seconds = 60;
        return RunProgram(program / "drasko", run);
    }
    void Write(const std::string& name, const std::string& bytes) const { WriteFileBytes(work / name, bytes); }
    std::string Read(const std::string& name) const { return ReadFileBytes(work / name); }
};

// ---- Odd bytes -------------------------------------------------------------------------

TEST(DraskoBadInput, KeywordFileContents) {
    struct Case {
        std::string label;
        std::string bytes;
        std::string converted;  // A.NEW
    };
    // Without letters and digits no keyword of the random file can occur in the input.
    std::string no_letters;
    for (int c = 0; c < 256; ++c)
        if (std::isalnum(c)) no_letters += static_cast<char>(c);
    const std::vector<Case> cases = {
        {"binary with NUL bytes", BinaryBytes(10, 4096, no_letters), kInput},
        {"only NUL bytes", std::string(500, '\0'), kInput},
        // Only the first 40 characters of a definition count.
        {"a megabyte line", "teh the" + MegabyteLine(' ') + "junk\r\n", "THE cat\r\nline2\r\n"},
        {"CR-only line ends", "teh the\rcat dog\r", "THE DOG\r\nline2\r\n"},
        {"empty", "", kInput},
    };
    for (const auto& c : cases) {
        DraskoScene scene;
        scene.Write("K.CFG", c.bytes);
        scene.Write("A.TAG", kInput);
        RunResult result = scene.Run({"K", "A.TAG"});
        EXPECT_EQ(result.exit_code, 0) << c.label;
        EXPECT_EQ(result.out, kBanner + Total(DefinitionCount(c.bytes)) + Processing("A.TAG", "A.NEW"))
            << c.label;
        EXPECT_EQ(scene.Read("A.NEW"), c.converted) << c.label;
        EXPECT_EQ(scene.Read("K.CFG"), c.bytes) << c.label;
        EXPECT_EQ(scene.Read("A.TAG"), kInput) << c.label;
    }
}

TEST(DraskoBadInput, InputContents) {
    struct Case {
        std::string label;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {"binary with NUL bytes", BinaryBytes(11, 8192)},
        {"only NUL bytes", std::string(3000, '\0')},
        {"a megabyte line", "teh " + MegabyteLine('x') + "\r\nteh end\r\n"},
        {"CR-only line ends", "teh\rTeH cat\rline"},
        {"LF-only line ends", "teh\nteh\n"},
        {"empty", ""},
    };
    for (const auto& c : cases) {
        DraskoScene scene;
        scene.Write("K.CFG", "teh the\r\n");
        scene.Write("A.TAG", c.bytes);
        RunResult result = scene.Run({"K", "A.TAG"});
        EXPECT_EQ(result.exit_code, 0) << c.label;
        EXPECT_EQ(result.out, kBanner + Total(1) + Processing("A.TAG", "A.NEW") + MarkNotice("A.TAG", c.bytes) +
                                  CutNotice("A.TAG", c.bytes))
            << c.label;
        EXPECT_EQ(scene.Read("A.NEW"), ConvertedByTeh(c.bytes)) << c.label;
        EXPECT_EQ(scene.Read("A.TAG"), c.bytes) << c.label;
    }
}

// ---- A directory where a file belongs ----------------------------------------------------

TEST(DraskoBadInput, DirectoryWhereAFileBelongs) {
    // The keyword file.
    {
        DraskoScene scene;
        MakeDirectory(scene.work / "K.CFG");
        scene.Write("A.TAG", kInput);
        RunResult result = scene.Run({"K", "A.TAG"});
        EXPECT_EQ(result.exit_code, 255);
        EXPECT_EQ(result.out, kBanner);
        EXPECT_EQ(result.err, "drasko: cannot open K.CFG: it is a directory\n");
        EXPECT_EQ(ListDirectory(scene.work.path), (std::vector<std::string>{"A.TAG", "K.CFG"}));
    }
    // A file to convert: a directory is never matched.
    {
        DraskoScene scene;
        scene.Write("K.CFG", "teh the\r\n");
        MakeDirectory(scene.work / "D.TAG");
        scene.Write("A.TAG", kInput);
        RunResult result = scene.Run({"K", "*.TAG"});
        EXPECT_EQ(result.exit_code, 0);
        EXPECT_EQ(result.out, kBanner + Total(1) + Processing("A.TAG", "A.NEW"));
        EXPECT_EQ(ListDirectory(scene.work.path), (std::vector<std::string>{"A.NEW", "A.TAG", "D.TAG", "K.CFG"}));
    }
    // The output: the run-time error report; the files converted before it stay.
    {
        DraskoScene scene;
        scene.Write("K.CFG", "teh the\r\n");
        scene.Write("A.TAG", kInput);
        scene.Write("B.TAG", kInput);
        MakeDirectory(scene.work / "B.NEW");
        RunResult result = scene.Run({"K", "*.TAG"});
        EXPECT_EQ(result.exit_code, 5);
        EXPECT_EQ(result.out, kBanner + Total(1) + Processing("A.TAG", "A.NEW") + Processing("B.TAG", "B.NEW"));
        EXPECT_EQ(result.err, "drasko: cannot create B.NEW: access denied\n");
        EXPECT_EQ(scene.Read("A.NEW"), "THE cat\r\nline2\r\n");
        EXPECT_TRUE(std::filesystem::is_directory(scene.work / "B.NEW"));
        EXPECT_EQ(scene.Read("B.TAG"), kInput);
    }
}

// ---- Permissions: they do not bite the superuser -------------------------------------------

TEST(DraskoBadInput, UnreadableFiles) {
    if (RunningAsRoot()) GTEST_SKIP() << "runs as root: permissions do not bite";
    {
        DraskoScene scene;
        scene.Write("K.CFG", "teh the\r\n");
        scene.Write("A.TAG", kInput);
        ScopedMode unreadable(scene.work / "K.CFG", 0);
        RunResult result = scene.Run({"K", "A.TAG"});
        unreadable.Restore();
        EXPECT_EQ(result.exit_code, 255);
        EXPECT_EQ(result.out, kBanner);
        EXPECT_EQ(result.err, "drasko: cannot open K.CFG: access denied\n");
    }
    {
        DraskoScene scene;
        scene.Write("K.CFG", "teh the\r\n");
        scene.Write("A.TAG", kInput);
        ScopedMode unreadable(scene.work / "A.TAG", 0);
        RunResult result = scene.Run({"K", "A.TAG"});
        unreadable.Restore();
        EXPECT_EQ(result.exit_code, 5);
        EXPECT_EQ(result.out, kBanner + Total(1) + Processing("A.TAG", "A.NEW"));
        EXPECT_EQ(result.err, "drasko: cannot open A.TAG: access denied\n");
        EXPECT_EQ(scene.Read("A.TAG"), kInput);
        EXPECT_FALSE(PathExists(scene.work / "A.NEW"));
    }
}

TEST(DraskoBadInput, ReadOnlyDirectory) {
    if (RunningAsRoot()) GTEST_SKIP() << "runs as root: permissions do not bite";
    DraskoScene scene;
    scene.Write("K.CFG", "teh the\r\n");
    scene.Write("A.TAG", kInput);
    ScopedMode read_only(scene.work.path, 0555);
    RunResult result = scene.Run({"K", "A.TAG"});
    read_only.Restore();
    EXPECT_EQ(result.exit_code, 5);
    EXPECT_EQ(result.out, kBanner + Total(1) + Processing("A.TAG", "A.NEW"));
    EXPECT_EQ(result.err, "drasko: cannot create A.NEW: access denied\n");
    EXPECT_EQ(ListDirectory(scene.work.path), (std::vector<std::string>{"A.TAG", "K.CFG"}));
}

// ---- Missing directories -----------------------------------------------------------------

TEST(DraskoBadInput, MissingDirectories) {
    DraskoScene scene;
    scene.Write("K.CFG", "teh the\r\n");
    scene.Write("A.TAG", kInput);
    RunResult result = scene.Run({"gone/K", "A.TAG"});
    EXPECT_EQ(result.exit_code, 255);
    EXPECT_EQ(result.out, kBanner);
    EXPECT_EQ(result.err, "drasko: cannot open gone/K.CFG: path not found\n");
    result = scene.Run({"K", "gone/*.TAG"});
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.out, kBanner + Total(1));
    EXPECT_EQ(ListDirectory(scene.work.path), (std::vector<std::string>{"A.TAG", "K.CFG"}));
}

// ---- Odd names -------------------------------------------------------------------------

TEST(DraskoBadInput, OddNames) {
    struct Case {
        std::string input;
        std::string output;
    };
    const std::vector<Case> cases = {
        {"my file.tag", "my file.NEW"},
        {"\xC3\x9C" "ber.tag", "\xC3\x9C" "ber.NEW"},
        {"\xE9t\xE9 \xFF.tag", "\xE9t\xE9 \xFF.NEW"},
    };
    for (const OddName& keywords : OddDirectoryNames()) {
        for (const auto& c : cases) {
            DraskoScene scene;
            // The keyword file in a directory with an odd name, and named so itself.
            MakeDirectory(scene.work / keywords.name);
            scene.Write(keywords.name + "/k w.CFG", "teh the\r\n");
            scene.Write(c.input, kInput);
            RunResult result = scene.Run({keywords.name + "/k w", c.input});
            EXPECT_EQ(result.exit_code, 0) << keywords.label << ", " << c.input;
            EXPECT_EQ(result.out, kBanner + Total(1) + Processing(c.input, c.output))
                << keywords.label << ", " << c.input;
            EXPECT_EQ(scene.Read(c.output), "THE cat\r\nline2\r\n") << keywords.label << ", " << c.input;
            EXPECT_EQ(scene.Read(c.input), kInput) << keywords.label << ", " << c.input;
        }
    }
}

}  // namespace
