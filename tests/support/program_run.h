// Black-box runs of the built programs: arguments, standard input, environment and working
// directory in; exit code, standard output and standard error out. Plus the temporary
// directories and file helpers the end-to-end tests share.
#pragma once

#include <algorithm>
#include <atomic>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

struct ProgramRun {
    std::vector<std::string> args;  // after the program name
    std::string input;              // bytes for standard input (a pipe: headless mode)
    std::string cwd;                // working directory; empty = the test's own
    // Variables set (or, with an empty value and unset = true, removed) for the child.
    std::vector<std::pair<std::string, std::string>> env;
    std::vector<std::string> unset_env;
    std::string argv0;              // argv[0] as given; empty = the program's path
    int timeout_seconds = 120;
};

struct RunResult {
    int exit_code = -1;     // the exit status, or 128 + signal
    std::string out;        // standard output, bytes as written (UTF-8 for console text)
    std::string err;        // standard error
    bool timed_out = false;
};

// Runs program (a path) and waits for it. The child gets a clean locale (LC_ALL, LC_TIME and
// LANG removed unless run.env sets them) and no QUILO_* variables unless run.env sets them.
RunResult RunProgram(const std::string& program, const ProgramRun& run);

// The path of a program or test helper built by this tree, by its target name.
std::string BuiltProgram(const std::string& name);

// The test's own environment as the programs it starts get it: without the locale (LC_ALL,
// LC_TIME, LANG) and without QUILO_* variables.
const std::vector<std::string>& ProgramBaseEnvironment();

// The calls of each file operation that a run counted for QUILO_FAULT_COUNT in the file.
std::map<std::string, long> FaultCounts(const std::string& path);

// Runs job(0..count-1) on every processor, each index once.
template <typename Job>
void ParallelFor(std::size_t count, Job job);

// A fresh directory under the system's temporary directory, removed with its contents when
// the value goes out of scope.
struct TempDir {
    std::string path;  // without a trailing "/"
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::string operator/(const std::string& name) const { return path + "/" + name; }
};

// Copies the named built programs into dir (as a program directory), executable.
void CopyPrograms(const std::string& dir, const std::vector<std::string>& names);

std::string ReadFileBytes(const std::string& path);  // empty when missing
void WriteFileBytes(const std::string& path, const std::string& bytes);
bool PathExists(const std::string& path);
void MakeDirectory(const std::string& path);
std::vector<std::string> ListDirectory(const std::string& path);  // sorted names, no . and ..
// The temporary files that runs of the programs leave in a directory when they stop before
// their rename (".quilo-" PID "-" N ".tmp"), sorted.
std::vector<std::string> RunTemporaryFiles(const std::string& path);
// Lines joined with CR LF after each one, as the programs write them.
std::string CrLfLines(const std::vector<std::string>& lines);

// One text in each form of line ends that a reader must take alike: CR LF, LF and CR after
// every line; the three in turn; LF without one after the last line (which must not be
// empty); and CR LF with an end mark after the last line, behind which stands a line that
// must never be read.
struct LineEndForm {
    std::string label;
    std::string bytes;
};
std::vector<LineEndForm> LineEndForms(const std::vector<std::string>& lines,
                                      const std::string& hidden = "HIDDEN LINE");

template <typename Job>
void ParallelFor(std::size_t count, Job job) {
    unsigned threads = std::max(2u, std::thread::hardware_concurrency());
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t) {
        pool.emplace_back([&] {
            for (std::size_t i = next++; i < count; i = next++) job(i);
        });
    }
    for (auto& thread : pool) thread.join();
}
