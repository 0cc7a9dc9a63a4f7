// VELMOR against the plain rendering of its written steps: random tagline files full of
// letter-case variants, blank lines, tabs, trailing blanks and long lines, sorted into several
// runs and merged with an existing output file; the output file and every byte of standard
// output (the progress text included) must be the model's.
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "tests/sorter/velmor_model.h"
#include "tests/support/program_run.h"

namespace {

const char* const kWords[] = {"apple", "zulu",  "_zulu", "modem", "byte", "echo",  "node",
                              "sysop", "coffee", "bug",  "abc",   "abcd", "night", "[x]",
                              "caf\x82", "CAF\x90", "m\x94t", "~tilde~", "*deleted*", "z",
                              // Bytes whose low seven bits fall among the letters.
                              "stra\xE1" "e", "\xE9t\xE9", "\xC1\xC2\xDA\xFA\xE1\xE2"};

// A line as a user's collection has them; many of them repeat an earlier line in another
// letter case, so that the survivor of every group is decided by the sort and the merge.
std::string RandomLine(std::mt19937& random, std::vector<std::string>& earlier) {
    std::uniform_int_distribution<int> percent(0, 99);
    int kind = percent(random);
    if (!earlier.empty() && kind < 30) {
        std::string line = earlier[random() % earlier.size()];
        for (char& c : line) {
            if (percent(random) < 40 && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) {
                c = static_cast<char>(c ^ 0x20);
            }
        }
        if (percent(random) < 10) line += "  ";
        return line;
    }
    if (kind < 36) {
        const std::string blanks[] = {"", " ", "   ", "\t", std::string("\0 \t", 3), "\xFF"};
        return blanks[random() % 6];
    }
    std::string line;
    if (kind < 40) line = "  ";
    int words = 1 + static_cast<int>(random() % 4);
    for (int w = 0; w < words; ++w) {
        if (w > 0) line += percent(random) < 10 ? "\t" : " ";
        line += kWords[random() % (sizeof(kWords) / sizeof(kWords[0]))];
    }
    if (kind < 43) line += "   ";
    if (kind >= 43 && kind < 45) {
        while (line.size() < 300) line += " long" + std::to_string(line.size());
    }
    if (kind == 45) line += "\nlf";
    if (kind == 46) line += std::string("\0x", 2);
    if (percent(random) < 30) line[0] = static_cast<char>(line[0] & ~0x20);
    earlier.push_back(line);
    return line;
}

// A file of count lines; the last line may lack its line end or be followed by 1Ah and junk.
// Most files end their lines with CR LF, some with LF or CR alone, some with all three mixed.
std::string RandomFile(std::mt19937& random, int count, std::vector<std::string>& earlier) {
    const char* const kEnds[] = {"\r\n", "\n", "\r"};
    const int form = static_cast<int>(random() % 100);
    const int file_end = form < 60 ? 0 : form < 75 ? 1 : form < 85 ? 2 : -1;
    std::string bytes;
    for (int n = 0; n < count; ++n) {
        bytes += RandomLine(random, earlier);
        bool last = n + 1 == count;
        int ending = static_cast<int>(random() % 100);
        if (last && ending < 30) break;
        bytes += kEnds[file_end >= 0 ? file_end : ending % 3];
    }
    if (random() % 8 == 0) bytes += "\x1A" "after the end\r\n";
    return bytes;
}

// Where two texts part, with some bytes of each around it, to read in a failure.
std::string FirstDifference(const std::string& actual, const std::string& expected) {
    std::size_t at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) ++at;
    std::size_t from = at > 40 ? at - 40 : 0;
    auto around = [from](const std::string& text) {
        std::string shown;
        for (char c : text.substr(from, 100)) {
            if (c == '\r') shown += "\\r";
            else if (c == '\n') shown += "\\n";
            else shown += c;
        }
        return shown;
    };
    return "at byte " + std::to_string(at) + "\n  program: " + around(actual) + "\n  model:   " +
           around(expected);
}

struct Scenario {
    std::vector<ModelInput> inputs;
    std::optional<std::string> existing_output;
};

void ExpectProgramAsModel(const Scenario& scenario, const std::string& label) {
    TempDir dir;
    ProgramRun run;
    run.cwd = dir.path;
    for (const ModelInput& input : scenario.inputs) {
        WriteFileBytes(dir / input.name, input.bytes);
        run.args.push_back(input.name);
    }
    run.args.push_back("OUT.TAG");
    if (scenario.existing_output) WriteFileBytes(dir / "OUT.TAG", *scenario.existing_output);

    ModelResult expected = ModelVelmor(scenario.inputs, scenario.existing_output, "OUT.TAG");
    RunResult result = RunProgram(BuiltProgram("velmor"), run);

    EXPECT_EQ(result.exit_code, 0) << label;
    const std::string expected_out = ConsoleUtf8(expected.out);
    EXPECT_TRUE(result.out == expected_out)
        << label << "\nstandard output differs " << FirstDifference(result.out, expected_out);
    std::string output = ReadFileBytes(dir / "OUT.TAG");
    EXPECT_TRUE(output == expected.output_file)
        << label << "\noutput file differs " << FirstDifference(output, expected.output_file);
    std::vector<std::string> left;
    for (const std::string& name : ListDirectory(dir.path)) {
        bool input = name == "OUT.TAG";
        for (const ModelInput& i : scenario.inputs) input = input || i.name == name;
        if (!input) left.push_back(name);
    }
    EXPECT_TRUE(left.empty()) << label << "\nthe work directory stayed";
}

TEST(VelmorModel, RandomCollectionsSortAndMergeAsWritten) {
    for (unsigned seed = 1; seed <= 10; ++seed) {
        std::mt19937 random(seed);
        std::vector<std::string> earlier;
        Scenario scenario;
        int files = 1 + static_cast<int>(random() % 4);
        int budget = 50000;
        for (int f = 0; f < files; ++f) {
            int count = static_cast<int>(random() % (budget / (files - f) + 1));
            budget -= count;
            scenario.inputs.push_back({"IN" + std::to_string(f) + ".TAG",
                                       RandomFile(random, count, earlier)});
        }
        if (seed % 3 != 0) {
            // A sorted collection from an earlier run, or (every third time) a file in no
            // order at all, with blank lines and duplicates, merged as it stands.
            std::vector<std::string> own;
            std::string collection = RandomFile(random, 3000, own);
            if (seed % 3 == 1) {
                collection = ModelVelmor({{"OLD.TAG", collection}}, std::nullopt, "X").output_file;
            }
            scenario.existing_output = AsOutputFile(collection);
        }
        std::string label =
            "seed " + std::to_string(seed) + ", " + std::to_string(files) + " files";
        ExpectProgramAsModel(scenario, label);
    }
}

// Chunk edges: exactly 10000 lines, 10001 with the last one lacking its line end, and a blank
// line held over at the edge, which the next chunk does not carry (nor count).
TEST(VelmorModel, ChunkEdgesHoldOverTheLineThatDoesNotFit) {
    struct Case {
        const char* label;
        int lines_before;
        const char* edge_line;
        int lines_after;
    };
    const Case cases[] = {
        {"10000 lines", 10000, nullptr, 0},
        {"10001 lines, the last without line end", 10000, "the last", 0},
        {"blank line held over, more after it", 10000, "", 5},
        {"blank line held over at the end", 10000, "", 0},
        {"20000 lines and one", 20000, "one more", 0},
    };
    for (const Case& c : cases) {
        std::mt19937 random(7);
        std::vector<std::string> earlier;
        std::string bytes;
        for (int n = 0; n < c.lines_before; ++n) bytes += RandomLine(random, earlier) + "\r\n";
        if (c.edge_line != nullptr) {
            bytes += c.edge_line;
            if (c.lines_after > 0 || std::string(c.edge_line).empty()) bytes += "\r\n";
        }
        for (int n = 0; n < c.lines_after; ++n) bytes += RandomLine(random, earlier) + "\r\n";
        Scenario scenario;
        scenario.inputs.push_back({"EDGE.TAG", bytes});
        scenario.inputs.push_back({"MORE.TAG", "zulu\r\nZULU\r\n"});
        ExpectProgramAsModel(scenario, c.label);
    }
}

// An existing output with CR LF takes in inputs whose lines end with one byte: a chunk of
// distinct lines then makes a run longer than the chunk's own bytes in the input.
TEST(VelmorModel, RunsLongerThanTheirLinesInTheInputKeepEveryByte) {
    for (const char* line_end : {"\n", "\r"}) {
        std::string bytes;
        for (int n = 0; n < 25000; ++n) {
            bytes += "line " + std::to_string((n * 7919) % 25000) + (n % 3 == 0 ? " Tail" : " tail") + line_end;
        }
        Scenario scenario;
        scenario.inputs.push_back({"ONE.TAG", bytes});
        scenario.existing_output = "older\r\nline 1 TAIL\r\n";
        ExpectProgramAsModel(scenario, line_end[0] == '\n' ? "LF input" : "CR input");
    }
}

// More runs than the 248 readers and the 255 run numbers of the old limits: every run is
// numbered on without wrapping, and the result is the one merge of all runs in their order.
TEST(VelmorModel, ManyRunsMergeAsOneMergeOfAllRuns) {
    // 256 runs fill the levels of the merge's tree of runs exactly.
    for (int files : {249, 255, 300}) {
        std::mt19937 random(static_cast<unsigned>(files));
        std::vector<std::string> earlier;
        Scenario scenario;
        for (int f = 0; f < files; ++f) {
            char name[16];
            std::snprintf(name, sizeof(name), "F%03d.TAG", f);
            scenario.inputs.push_back({name, RandomFile(random, 1 + f % 7, earlier)});
        }
        std::vector<std::string> own;
        scenario.existing_output = AsOutputFile(RandomFile(random, 200, own));
        ExpectProgramAsModel(scenario, std::to_string(files) + " input files");
    }
}

}  // namespace
