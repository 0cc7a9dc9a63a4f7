// VELMOR within a memory budget: beyond it the run reads its files in pieces, sorts its chunks
// a few at a time and merges the run files from the work directory, and its output file and
// standard output are byte for byte those of the run that holds everything in memory. A
// reservation that the system refuses all the same ends with one line and nothing changed.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "tests/sorter/velmor_fixture.h"
#include "tests/support/program_run.h"

namespace {

// An address-space limit cannot be set under AddressSanitizer, whose shadow memory takes far
// more than any such limit.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSpaceLimits = false;
#else
constexpr bool kAddressSpaceLimits = true;
#endif

struct FileSet {
    std::vector<std::pair<std::string, std::string>> files;  // name, bytes
    std::vector<std::string> args;
};

struct Outcome {
    RunResult result;
    std::string output;
    std::vector<std::string> entries;
};

constexpr long kMiB = 1 << 20;

// Runs velmor on the files in a directory of its own, under prlimit with the limit of the
// address space given in MiB (none for 0) and QUILO_MEMORY set to memory (unset when empty).
Outcome RunOn(const FileSet& set, const std::string& memory, long address_space_mib = 0,
              const std::string& threads = "") {
    TempDir dir;
    for (const auto& [name, bytes] : set.files) WriteFileBytes(dir / name, bytes);
    ProgramRun run;
    run.cwd = dir.path;
    if (!memory.empty()) run.env.push_back({"QUILO_MEMORY", memory});
    if (!threads.empty()) run.env.push_back({"QUILO_THREADS", threads});
    std::string program = BuiltProgram("velmor");
    if (address_space_mib > 0) {
        // In bytes: the prlimit here takes no suffix.
        run.args = {"--as=" + std::to_string(address_space_mib * kMiB), program};
        program = "/usr/bin/prlimit";
    }
    for (const std::string& arg : set.args) run.args.push_back(arg);
    Outcome outcome;
    outcome.result = RunProgram(program, run);
    outcome.output = ReadFileBytes(dir / set.args.back());
    outcome.entries = ListDirectory(dir.path);
    return outcome;
}

std::string Lines(const std::vector<std::string>& lines, const std::string& end) {
    std::string bytes;
    for (const std::string& line : lines) bytes += line + end;
    return bytes;
}

// count lines of words in every letter case, some repeated, some blank, some of 255
// characters and some longer.
std::vector<std::string> MixedLines(int count, unsigned seed) {
    std::mt19937 random(seed);
    const char* words[] = {"alpha", "Bravo", "CHARLIE", "delta", "echo", "Fox", "golf", "\x82t\x82", "\t", "  "};
    std::vector<std::string> lines;
    for (int k = 0; k < count; ++k) {
        const unsigned kind = random() % 100;
        std::string line;
        if (kind < 3) {
            line = std::string(random() % 3, ' ');
        } else if (kind < 5) {
            line = std::string(255, static_cast<char>('a' + random() % 26));
            line[random() % 255] = 'Q';
        } else if (kind < 6) {
            line = std::string(256 + random() % 600, 'z') + std::to_string(k);
        } else if (kind < 15 && !lines.empty()) {
            line = lines[random() % lines.size()];
            for (char& c : line)
                if (c >= 'a' && c <= 'z' && random() % 2 == 0) c = static_cast<char>(c - 0x20);
        } else {
            for (unsigned word = random() % 6 + 1; word > 0; --word) line += std::string(words[random() % 10]) + " ";
            line += std::to_string(random() % 50000);
        }
        lines.push_back(line);
    }
    return lines;
}

// An existing output holds no line longer than 255 characters (it would be refused).
std::vector<std::string> CutTo255(std::vector<std::string> lines) {
    for (std::string& line : lines) line.resize(std::min<std::size_t>(line.size(), 255));
    return lines;
}

// 10000 lines, then an empty one (the chunk rule drops it), then more.
std::vector<std::string> FullChunkThenEmpty() {
    std::vector<std::string> lines;
    for (int k = 0; k < 10000; ++k) lines.push_back("line " + std::to_string(k * 7 % 10007));
    lines.push_back("");
    for (int k = 0; k < 300; ++k) lines.push_back("after " + std::to_string(k));
    return lines;
}

std::vector<FileSet> Cases() {
    const std::vector<std::string> many = MixedLines(40000, 1);
    const std::vector<std::string> more = MixedLines(15000, 2);
    const std::vector<std::string> collection = CutTo255(MixedLines(5000, 3));
    std::vector<std::string> short_lines;
    for (int k = 0; k < 60000; ++k) short_lines.push_back(std::to_string(k % 9));
    const std::string one_long_line = std::string(300000, 'w') + "\r\nafter\r\n";
    return {
        {{{"A.TAG", Lines(many, "\r\n")}, {"B.TAG", Lines(more, "\r\n")}}, {"A.TAG", "B.TAG", "OUT.TAG"}},
        {{{"A.TAG", Lines(many, "\r\n")}, {"OUT.TAG", Lines(collection, "\r\n")}}, {"A.TAG", "OUT.TAG"}},
        {{{"A.TAG", Lines(many, "\n")}, {"B.TAG", Lines(more, "\r\n")}}, {"A.TAG", "B.TAG", "OUT.TAG"}},
        {{{"A.TAG", Lines(more, "\r")}, {"B.TAG", Lines(many, "\n")}}, {"*.TAG", "OUT.TAG"}},
        {{{"A.TAG", Lines(short_lines, "\r\n")}}, {"A.TAG", "OUT.TAG"}},
        {{{"A.TAG", Lines(FullChunkThenEmpty(), "\r\n")}, {"B.TAG", one_long_line}}, {"A.TAG", "B.TAG", "OUT.TAG"}},
        {{{"A.TAG", Lines(many, "\r\n") + "\x1A" + "hidden\r\n"}, {"OUT.TAG", "zulu\r\n\r\nAlpha\r\nalpha\r\n\x1A\x1A"}},
         {"A.TAG", "OUT.TAG"}},
        {{{"A.TAG", "single\r\nline\r\n"}}, {"A.TAG", "OUT.TAG"}},
    };
}

// Each case in memory and in pieces (a budget far below its files', under a real limit of the
// address space that the threads of a run in memory would not fit in): the same output file,
// the same standard output, nothing else left.
TEST(VelmorMemory, InPiecesTheRunIsByteForByteTheRunInMemory) {
    const std::vector<FileSet> cases = Cases();
    for (std::size_t index = 0; index < cases.size(); ++index) {
        const FileSet& set = cases[index];
        const Outcome whole = RunOn(set, "");
        ASSERT_EQ(whole.result.exit_code, 0) << index << whole.result.err;
        for (const std::string memory : {"64K", "3M"}) {
            const Outcome pieces = RunOn(set, memory, kAddressSpaceLimits ? 128 : 0);
            EXPECT_EQ(pieces.result.exit_code, 0) << index << " " << memory << pieces.result.err;
            EXPECT_TRUE(pieces.result.out == whole.result.out) << index << " " << memory << ": " << pieces.result.out.size()
                                                               << " bytes, not " << whole.result.out.size();
            EXPECT_EQ(pieces.result.err, whole.result.err) << index << " " << memory;
            EXPECT_TRUE(pieces.output == whole.output) << index << " " << memory;
            EXPECT_EQ(pieces.entries, whole.entries) << index << " " << memory;
        }
    }
}

// A QUILO_MEMORY that is no size is refused before anything is made.
TEST(VelmorMemory, ASettingThatIsNoSizeIsRefused) {
    for (const std::string setting : {"lots", "12Q", "-5", "0", "99999999999999999999"}) {
        const FileSet set{{{"A.TAG", "b\r\na\r\n"}}, {"A.TAG", "OUT.TAG"}};
        const Outcome outcome = RunOn(set, setting);
        EXPECT_EQ(outcome.result.exit_code, 1) << setting;
        EXPECT_EQ(outcome.result.err, "velmor: QUILO_MEMORY=" + setting +
                                          ": not a number of bytes (with K, M or G for KiB, MiB, GiB)\n")
            << setting;
        EXPECT_EQ(outcome.entries, std::vector<std::string>{"A.TAG"}) << setting;
    }
}

// Where the system refuses memory that the budget counted on (QUILO_MEMORY far above what a
// limit of the address space allows), the run ends with one line on standard error and exit
// code 1: the input and the output file as they were, no work directory, no lock file.
TEST(VelmorMemory, AReservationThatFailsEndsWithOneLineAndLeavesNothing) {
    if (!kAddressSpaceLimits) GTEST_SKIP() << "no address-space limit under AddressSanitizer";
    std::string input;
    for (int k = 0; input.size() < 48u << 20; ++k) input += "tagline number " + std::to_string(k * 7919 % 1000003) + "\r\n";
    const FileSet set{{{"A.TAG", input}, {"OUT.TAG", "former\r\n"}}, {"A.TAG", "OUT.TAG"}};
    const Outcome outcome = RunOn(set, "64G", 40, "2");
    EXPECT_EQ(outcome.result.exit_code, 1) << outcome.result.err;
    EXPECT_EQ(outcome.result.err.rfind("velmor: out of memory: ", 0), 0u) << outcome.result.err;
    EXPECT_EQ(std::count(outcome.result.err.begin(), outcome.result.err.end(), '\n'), 1) << outcome.result.err;
    EXPECT_EQ(outcome.output, "former\r\n");
    EXPECT_EQ(outcome.entries, (std::vector<std::string>{"A.TAG", "OUT.TAG"}));
}

// About 160 MB in all, generated with the lines of the mixed cases.
FileSet LargeSet() {
    std::string input;
    const std::vector<std::string> lines = MixedLines(200000, 4);
    for (int round = 0; input.size() < (150u << 20); ++round) {
        for (const std::string& line : lines) input += line + std::to_string(round % 97) + "\r\n";
    }
    return {{{"IN.TAG", input}, {"OUT.TAG", Lines(CutTo255(MixedLines(100000, 5)), "\r\n")}}, {"IN.TAG", "OUT.TAG"}};
}

// A real limit of the address space that the files held whole would exceed: the run keeps
// within it and makes what the run without a limit makes.
TEST(VelmorMemoryLong, ALargeMergeUnderAnAddressSpaceLimit) {
    if (!kAddressSpaceLimits) GTEST_SKIP() << "no address-space limit under AddressSanitizer";
    const FileSet set = LargeSet();
    const Outcome whole = RunOn(set, "");
    ASSERT_EQ(whole.result.exit_code, 0) << whole.result.err;
    const Outcome limited = RunOn(set, "", 300);
    EXPECT_EQ(limited.result.exit_code, 0) << limited.result.err;
    EXPECT_TRUE(limited.result.out == whole.result.out);
    EXPECT_TRUE(limited.output == whole.output);
    EXPECT_EQ(limited.entries, whole.entries);
}

// The memory controller of the process's own cgroup (v1 or v2), where a cgroup below it can
// be made; empty where it cannot.
std::string CgroupBelowOwn() {
    std::ifstream cgroups("/proc/self/cgroup");
    for (std::string line; std::getline(cgroups, line);) {
        const std::size_t first = line.find(':');
        const std::size_t second = line.find(':', first + 1);
        const std::string controllers = line.substr(first + 1, second - first - 1);
        const std::string path = line.substr(second + 1);
        std::string base;
        if (("," + controllers + ",").find(",memory,") != std::string::npos) base = "/sys/fs/cgroup/memory";
        if (controllers.empty() && access("/sys/fs/cgroup/cgroup.controllers", F_OK) == 0) base = "/sys/fs/cgroup";
        if (base.empty()) continue;
        const std::string below = base + path + "/velmor-test-" + std::to_string(getpid());
        if (mkdir(below.c_str(), 0755) == 0) return below;
    }
    return "";
}

// The cgroup goes when the test ends, once the kernel has let go of the run that ended in it.
struct RemovedCgroup {
    std::string path;
    ~RemovedCgroup() {
        for (int attempt = 0; attempt < 100 && rmdir(path.c_str()) != 0 && errno == EBUSY; ++attempt) usleep(20000);
    }
};

// In a memory cgroup of 128 MiB, too small for the files held whole: the run completes and
// makes what the run without a limit makes.
TEST(VelmorMemoryLong, ALargeMergeInAMemoryCgroup) {
    const std::string cgroup = CgroupBelowOwn();
    if (cgroup.empty()) GTEST_SKIP() << "no memory cgroup can be made here (needs a writable memory controller)";
    const RemovedCgroup removed{cgroup};
    const bool version_one = cgroup.rfind("/sys/fs/cgroup/memory/", 0) == 0;
    WriteFileBytes(cgroup + (version_one ? "/memory.limit_in_bytes" : "/memory.max"), std::to_string(128 << 20));
    const FileSet set = LargeSet();
    const Outcome whole = RunOn(set, "");
    ASSERT_EQ(whole.result.exit_code, 0) << whole.result.err;
    // The shell puts itself into the cgroup and becomes velmor.
    TempDir dir;
    for (const auto& [name, bytes] : set.files) WriteFileBytes(dir / name, bytes);
    ProgramRun run;
    run.cwd = dir.path;
    run.args = {"-c", "echo $$ > " + cgroup + "/cgroup.procs && exec \"$0\" IN.TAG OUT.TAG", BuiltProgram("velmor")};
    const RunResult limited = RunProgram("/bin/sh", run);
    EXPECT_EQ(limited.exit_code, 0) << limited.err;
    EXPECT_TRUE(limited.out == whole.result.out);
    EXPECT_TRUE(ReadFileBytes(dir / "OUT.TAG") == whole.output);
    EXPECT_EQ(ListDirectory(dir.path), whole.entries);
}

}  // namespace
