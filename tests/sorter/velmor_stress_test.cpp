// VELMOR runs at the same time on one output file, and runs interrupted at any moment: the
// lock makes the runs take turns, so every line of every run ends in the output, and the
// output file is at every moment the old one or the whole new one.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/sorter/velmor_fixture.h"
#include "tests/support/program_run.h"

namespace {

// Merges many inputs into one output file from several threads, then kills runs partway, and
// checks what is left on disk. The first test collects the lines it expects while it writes the
// inputs, starts the threads only after that, and reads the output once they have all been joined.
// The second takes one undisturbed run as its measure, for both the time a run needs and the exact
// bytes it gives. Completeness is judged on sets of upper-cased lines, while an interrupted output
// must match byte for byte.
std::string Upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 0x20);
    return text;
}

// Order, repeats, blank lines and ASCII letter case drop out of the comparison, so "Echo" and
// "ECHO" count as one line whichever spelling the merge kept.
std::set<std::string> LinesOf(const std::string& bytes) {
    std::set<std::string> lines;
    std::istringstream stream(bytes);
    for (std::string line; std::getline(stream, line);) {
        // getline splits at LF alone, so the CR of a CR LF ending is still on the line here.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) lines.insert(Upper(line));
    }
    return lines;
}

class VelmorStress : public VelmorDirectoryTest {};

TEST_F(VelmorStress, RunsAtTheSameTimeIntoOneOutputLoseNothing) {
    constexpr int kWriters = 4;
    constexpr int kRunsEach = 12;
    std::vector<std::string> former;
    for (int k = 0; k < 100; ++k) former.push_back("former line " + std::to_string(k));
    Write("OUT.TAG", CrLfLines(former));
    std::set<std::string> expected = LinesOf(CrLfLines(former));
    for (int writer = 0; writer < kWriters; ++writer) {
        for (int run = 0; run < kRunsEach; ++run) {
            std::vector<std::string> lines;
            for (int k = 0; k < 300; ++k) {
                lines.push_back("writer " + std::to_string(writer) + " run " + std::to_string(run) +
                                " line " + std::to_string(k));
            }
            // The same line goes into all 48 inputs but counts once in the set: 100 former lines,
            // 48 * 300 numbered ones and this one make 14501 expected lines.
            lines.push_back("Shared By Every Run");
            const std::string bytes = CrLfLines(lines);
            Write("W" + std::to_string(writer) + "R" + std::to_string(run) + ".TAG", bytes);
            for (const std::string& line : LinesOf(bytes)) expected.insert(line);
        }
    }
    std::vector<std::thread> writers;
    // Sized before the threads start and never resized; each thread counts in its own element, so
    // no mutex is needed, and the totals are read only after the joins.
    std::vector<int> failures(kWriters, 0);
    for (int writer = 0; writer < kWriters; ++writer) {
        writers.emplace_back([this, writer, &failures] {
            for (int run = 0; run < kRunsEach; ++run) {
                const RunResult result =
                    Run({"W" + std::to_string(writer) + "R" + std::to_string(run) + ".TAG", "OUT.TAG"});
                if (result.exit_code != 0) ++failures[writer];
            }
        });
    }
    for (std::thread& writer : writers) writer.join();
    for (int writer = 0; writer < kWriters; ++writer) EXPECT_EQ(failures[writer], 0) << writer;
    EXPECT_EQ(LinesOf(Read("OUT.TAG")), expected);
    // No work directory, temporary file or lock file is left behind.
    for (const std::string& name : Entries()) {
        EXPECT_TRUE(name == "OUT.TAG" || (name[0] == 'W' && name.ends_with(".TAG"))) << name;
    }
}

// Killed by each signal at moments spread over a run: the output file is the old one or the
// whole new one, never missing or cut, and the next run is not kept waiting.
TEST_F(VelmorStress, AnInterruptedRunLeavesTheOldOrTheWholeNewOutput) {
    std::vector<std::string> input;
    // 7919 and 30011 share no factor, so the 30000 numbers are all different and come out of
    // order: 0, 7919, 15838, 23757, 1665.
    for (int k = 0; k < 30000; ++k) input.push_back("Tagline " + std::to_string(k * 7919 % 30011));
    const std::string input_bytes = CrLfLines(input);
    const std::string former = CrLfLines({"Alpha", "Kilo", "Lima"});

    TempDir clean_dir;
    WriteFileBytes(clean_dir / "IN.TAG", input_bytes);
    WriteFileBytes(clean_dir / "OUT.TAG", former);
    ProgramRun clean_run;
    clean_run.cwd = clean_dir.path;
    clean_run.args = {"IN.TAG", "OUT.TAG"};
    const auto started = std::chrono::steady_clock::now();
    ASSERT_EQ(RunProgram(BuiltProgram("velmor"), clean_run).exit_code, 0);
    const long clean_us = std::chrono::duration_cast<std::chrono::microseconds>(
                              std::chrono::steady_clock::now() - started)
                              .count();
    const std::string clean = ReadFileBytes(clean_dir / "OUT.TAG");

    const std::string program = BuiltProgram("velmor");
    constexpr int kMoments = 12;
    for (int signal_number : {SIGINT, SIGTERM, SIGKILL}) {
        for (int moment = 0; moment < kMoments; ++moment) {
            TempDir scene;
            WriteFileBytes(scene / "IN.TAG", input_bytes);
            WriteFileBytes(scene / "OUT.TAG", former);
            const pid_t child = fork();
            // A failed fork must end the test here, since kill with a pid of -1 would signal every
            // process it may reach.
            ASSERT_GE(child, 0);
            if (child == 0) {
                if (chdir(scene.path.c_str()) != 0) _exit(126);
                if (freopen("/dev/null", "w", stdout) == nullptr) _exit(126);
                execl(program.c_str(), program.c_str(), "IN.TAG", "OUT.TAG", static_cast<char*>(nullptr));
                _exit(127);
            }
            // Moment 0 signals at once and moment 11 after eleven twelfths of the clean time; with
            // 120000 microseconds, moment 3 waits 30000.
            std::this_thread::sleep_for(std::chrono::microseconds(clean_us * moment / kMoments));
            // A child that has already ended keeps its pid until waitpid collects it, so the
            // signal can't reach an unrelated process.
            kill(child, signal_number);
            int status = 0;
            waitpid(child, &status, 0);
            const std::string output = ReadFileBytes(scene / "OUT.TAG");
            EXPECT_TRUE(output == former || output == clean)
                << "signal " << signal_number << " at " << moment << "/" << kMoments << ": "
                << output.size() << " bytes";
            ProgramRun next;
            next.cwd = scene.path;
            next.args = {"IN.TAG", "OUT.TAG"};
            next.timeout_seconds = 20;
            const RunResult after = RunProgram(program, next);
            EXPECT_EQ(after.exit_code, 0) << "signal " << signal_number << " at " << moment;
            EXPECT_EQ(LinesOf(ReadFileBytes(scene / "OUT.TAG")), LinesOf(clean));
        }
    }
}

}  // namespace
