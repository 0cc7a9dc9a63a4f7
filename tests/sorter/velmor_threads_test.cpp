// VELMOR on one thread and on many: the output file and every byte of standard output are the
// same whatever QUILO_THREADS says, on collections full of letter-case variants (which variant
// survives follows the merge's exact scan), with and without an existing output file in order
// or in none.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "tests/support/program_run.h"

namespace {

// Lines of a few words; most repeat an earlier line with other letters in upper case.
std::string CaseVariantLines(std::mt19937& random, int count) {
    static const char* const kWords[] = {"Modem", "echo",  "node", "sysop", "coffee", "bug",
                                         "zone",  "point", "net",  "tear",  "line",   "crash"};
    std::vector<std::string> lines;
    std::string bytes;
    for (int n = 0; n < count; ++n) {
        std::string line;
        if (!lines.empty() && random() % 100 < 45) {
            line = lines[random() % lines.size()];
            for (char& c : line)
                if (random() % 3 == 0 && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) c ^= 0x20;
        } else {
            const int words = 1 + static_cast<int>(random() % 4);
            for (int w = 0; w < words; ++w) line += std::string(w > 0 ? " " : "") + kWords[random() % 12];
            line += " " + std::to_string(random() % 5000);
        }
        lines.push_back(line);
        bytes += line + "\r\n";
    }
    return bytes;
}

struct Outcome {
    int exit_code;
    std::string out;
    std::string output;
};

Outcome RunWithThreads(const std::vector<std::string>& inputs, const std::optional<std::string>& existing,
                       int threads) {
    TempDir dir;
    ProgramRun run;
    run.cwd = dir.path;
    for (std::size_t n = 0; n < inputs.size(); ++n) {
        const std::string name = "IN" + std::to_string(n) + ".TAG";
        WriteFileBytes(dir / name, inputs[n]);
        run.args.push_back(name);
    }
    run.args.push_back("OUT.TAG");
    if (existing) WriteFileBytes(dir / "OUT.TAG", *existing);
    run.env = {{"QUILO_THREADS", std::to_string(threads)}};
    const RunResult result = RunProgram(BuiltProgram("velmor"), run);
    return {result.exit_code, result.out, ReadFileBytes(dir / "OUT.TAG")};
}

void ExpectSameOnEveryThreadCount(const std::vector<std::string>& inputs,
                                  const std::optional<std::string>& existing, const std::string& label) {
    const Outcome one = RunWithThreads(inputs, existing, 1);
    ASSERT_EQ(one.exit_code, 0) << label;
    for (int threads : {2, 5, 16}) {
        const Outcome many = RunWithThreads(inputs, existing, threads);
        EXPECT_EQ(many.exit_code, 0) << label << ", " << threads << " threads";
        EXPECT_TRUE(many.out == one.out) << label << ", " << threads << " threads: standard output differs";
        EXPECT_TRUE(many.output == one.output) << label << ", " << threads << " threads: output file differs";
    }
}

TEST(VelmorThreads, OneThreadAndManyWriteTheSame) {
    std::mt19937 random(21);
    const std::vector<std::string> inputs = {CaseVariantLines(random, 90000), CaseVariantLines(random, 60000),
                                             CaseVariantLines(random, 50000)};
    const std::string unsorted = CaseVariantLines(random, 20000);
    const std::string sorted = RunWithThreads({unsorted}, std::nullopt, 1).output;
    ExpectSameOnEveryThreadCount(inputs, std::nullopt, "into a new output file");
    ExpectSameOnEveryThreadCount(inputs, sorted, "into a sorted output file");
    ExpectSameOnEveryThreadCount(inputs, unsorted, "into an output file in no order");
}

// Every line in two runs at once, as written in one file and in other letter cases in another
// (a collection merged again into itself): no line tells alone which run wrote it, so every
// part of the merge begins from a guess.
TEST(VelmorThreads, EveryLineInTwoRunsWritesTheSame) {
    std::mt19937 random(12);
    std::vector<std::string> lines;
    for (int n = 0; n < 30000; ++n) lines.push_back("Echo tagline " + std::to_string(n * 7919 % 30011) + " sysop");
    std::shuffle(lines.begin(), lines.end(), random);
    std::string first;
    std::string second;
    for (const std::string& line : lines) {
        std::string variant = line;
        for (char& c : variant)
            if (random() % 2 == 0 && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) c ^= 0x20;
        first += line + "\r\n";
        second += variant + "\r\n";
    }
    ExpectSameOnEveryThreadCount({first, second}, std::nullopt, "every line in two runs");
}

// Lines of the full 255 characters, whose place in the output counts a line and its line end
// together, more than a byte holds.
TEST(VelmorThreads, FullLengthLinesWriteTheSame) {
    std::mt19937 random(255);
    std::string first;
    std::string second;
    for (int n = 0; n < 12000; ++n) {
        std::string line = "Tagline " + std::to_string(n * 7919 % 12007) + " ";
        while (line.size() < 255) line += static_cast<char>((random() % 2 == 0 ? 'a' : 'A') + random() % 26);
        (n % 2 == 0 ? first : second) += line + "\r\n";
    }
    ExpectSameOnEveryThreadCount({first, second}, std::nullopt, "lines of 255 characters");
}

// Four million lines in 400 runs: long, so in a label of its own.
TEST(VelmorThreadsLong, FourMillionLinesOnOneThreadAndMany) {
    std::mt19937 random(4);
    const std::vector<std::string> inputs = {CaseVariantLines(random, 2500000), CaseVariantLines(random, 1500000)};
    const Outcome one = RunWithThreads(inputs, std::nullopt, 1);
    ASSERT_EQ(one.exit_code, 0);
    const Outcome many = RunWithThreads(inputs, std::nullopt, 16);
    EXPECT_EQ(many.exit_code, 0);
    EXPECT_TRUE(many.out == one.out) << "standard output differs";
    EXPECT_TRUE(many.output == one.output) << "output file differs";
}

}  // namespace
