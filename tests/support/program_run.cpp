/*
 * Starts a program with pipes on its three standard streams, feeds it input, collects what it
 * writes and turns its end into an exit code. RunProgram takes the environment from
 * ChildEnvironment, which filters the test's own and then appends the variables of the run. Around
 * it stand helpers for files and directories: BuiltProgram finds an executable in a table included
 * at compile time, CopyPrograms copies such programs, and a TempDir owns a directory for the
 * length of a scope.
 */
#include "tests/support/program_run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace {

// Names in run.env are dropped too, so that the value ChildEnvironment appends replaces the
// inherited one; with both present, a lookup could find the old value.
bool DropsFromEnvironment(const std::string& entry, const ProgramRun& run) {
    std::string name = entry.substr(0, entry.find('='));
    if (name == "LC_ALL" || name == "LC_TIME" || name == "LANG" || name.rfind("QUILO_", 0) == 0)
        return true;
    for (const auto& unset : run.unset_env)
        if (name == unset) return true;
    for (const auto& [key, value] : run.env)
        if (name == key) return true;
    return false;
}

std::vector<std::string> ChildEnvironment(const ProgramRun& run) {
    std::vector<std::string> result;
    for (char** e = environ; *e != nullptr; ++e) {
        std::string entry(*e);
        if (!DropsFromEnvironment(entry, run)) result.push_back(entry);
    }
    // Appended after the filter, so a name that stands in both unset_env and env ends up set.
    for (const auto& [key, value] : run.env) result.push_back(key + "=" + value);
    return result;
}

}  // namespace

const std::vector<std::string>& ProgramBaseEnvironment() {
    // Built on the first call and kept: a later setenv in the test does not show here, whereas
    // ChildEnvironment reads environ anew for each run.
    static const std::vector<std::string> base = [] {
        std::vector<std::string> kept;
        for (char** entry = environ; *entry != nullptr; ++entry) {
            std::string text(*entry);
            std::string name = text.substr(0, text.find('='));
            if (name == "LC_ALL" || name == "LC_TIME" || name == "LANG" || name.rfind("QUILO_", 0) == 0) continue;
            kept.push_back(text);
        }
        return kept;
    }();
    return base;
}

std::map<std::string, long> FaultCounts(const std::string& path) {
    std::map<std::string, long> counts;
    // A missing file reads as empty and gives an empty map. Reading stops at the first pair that
    // does not parse, and a repeated name keeps its last count.
    std::istringstream lines(ReadFileBytes(path));
    std::string op;
    long count = 0;
    while (lines >> op >> count) counts[op] = count;
    return counts;
}

RunResult RunProgram(const std::string& program, const ProgramRun& run) {
    std::vector<std::string> args;
    args.push_back(run.argv0.empty() ? program : run.argv0);
    args.insert(args.end(), run.args.begin(), run.args.end());
    std::vector<char*> argv;
    // The pointers lead into the strings of args, so args must not change until execve has run.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env = ChildEnvironment(run);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    int in_pipe[2], out_pipe[2], err_pipe[2];
    if (pipe(in_pipe) != 0 || pipe(out_pipe) != 0 || pipe(err_pipe) != 0)
        throw std::runtime_error("pipe failed");
    pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        // A process group of its own, so that a timeout ends the program's children too.
        setpgid(0, 0);
        dup2(in_pipe[0], 0);
        dup2(out_pipe[1], 1);
        dup2(err_pipe[1], 2);
        // The copies on 0, 1 and 2 stay open. If the child kept in_pipe[1], its own standard input
        // would never reach its end.
        for (int fd : {in_pipe[0], in_pipe[1], out_pipe[0], out_pipe[1], err_pipe[0], err_pipe[1]})
            close(fd);
        // The directory changes before execve, so a relative program path is looked up from
        // run.cwd. Exit code 126 stands for a failed chdir, 127 for a program that did not start.
        if (!run.cwd.empty() && chdir(run.cwd.c_str()) != 0) _exit(126);
        execve(program.c_str(), argv.data(), envp.data());
        _exit(127);
    }
    // The parent gives up the child's ends. While it still held out_pipe[1] or err_pipe[1], read
    // would not report the end and the loop would run to the deadline.
    close(in_pipe[0]);
    close(out_pipe[1]);
    close(err_pipe[1]);
    // A program may end without reading all its input. The write then fails with an error, which
    // the loop handles, instead of killing the test process.
    signal(SIGPIPE, SIG_IGN);

    RunResult result;
    std::size_t written = 0;
    int in_fd = in_pipe[1];
    if (run.input.empty()) {
        close(in_fd);
        in_fd = -1;
    }
    bool out_open = true, err_open = true;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(run.timeout_seconds);
    char buffer[65536];
    // The loop ends when both output streams are closed, not when the program exits, so that
    // output still in the pipes is collected.
    while (out_open || err_open) {
        std::vector<pollfd> fds;
        if (out_open) fds.push_back({out_pipe[0], POLLIN, 0});
        if (err_open) fds.push_back({err_pipe[0], POLLIN, 0});
        if (in_fd >= 0) fds.push_back({in_fd, POLLOUT, 0});
        int left_ms = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                           deadline - std::chrono::steady_clock::now())
                                           .count());
        if (left_ms <= 0) {
            result.timed_out = true;
            // A negative number addresses the whole process group. A program killed here is
            // reported by waitpid with signal 9, and the exit code becomes 137.
            kill(-pid, SIGKILL);
            break;
        }
        if (poll(fds.data(), fds.size(), std::min(left_ms, 1000)) < 0) continue;
        for (const auto& p : fds) {
            if (p.revents == 0) continue;
            if (p.fd == in_fd) {
                ssize_t n = write(in_fd, run.input.data() + written, run.input.size() - written);
                if (n > 0) written += static_cast<std::size_t>(n);
                if (n < 0 || written == run.input.size()) {
                    close(in_fd);
                    in_fd = -1;
                }
                continue;
            }
            ssize_t n = read(p.fd, buffer, sizeof buffer);
            if (n <= 0) {
                close(p.fd);
                if (p.fd == out_pipe[0]) out_open = false;
                else err_open = false;
            } else if (p.fd == out_pipe[0]) {
                result.out.append(buffer, static_cast<std::size_t>(n));
            } else {
                result.err.append(buffer, static_cast<std::size_t>(n));
            }
        }
    }
    if (in_fd >= 0) close(in_fd);
    if (out_open) close(out_pipe[0]);
    if (err_open) close(err_pipe[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status)) result.exit_code = WEXITSTATUS(status);
    else if (WIFSIGNALED(status)) result.exit_code = 128 + WTERMSIG(status);
    return result;
}

std::string BuiltProgram(const std::string& name) {
    static const std::pair<const char*, const char*> kBuiltPrograms[] = {
#include "built_programs.inc"
    };
    for (const auto& [program, path] : kBuiltPrograms)
        if (name == program) return path;
    throw std::logic_error("BuiltProgram: " + name + " is not in the table of tests/support/CMakeLists.txt");
}

TempDir::TempDir() {
    const char* base = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset. mkdtemp overwrites the six X in place, so pattern holds the
    // real path afterwards.
    std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") +
                          "/quilo-test-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path = pattern;
}

TempDir::~TempDir() {
    // The file system calls here take an error code, because an exception from a destructor would
    // end the test program.
    std::error_code error;
    // Make everything writable again first, so that read-only fixtures go too.
    for (auto it = std::filesystem::recursive_directory_iterator(path, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, error);
    }
    std::filesystem::permissions(path, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, error);
    std::filesystem::remove_all(path, error);
}

void CopyPrograms(const std::string& dir, const std::vector<std::string>& names) {
    for (const auto& name : names) {
        std::filesystem::copy_file(BuiltProgram(name), dir + "/" + name,
                                   std::filesystem::copy_options::overwrite_existing);
        std::filesystem::permissions(dir + "/" + name, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add);
    }
}

std::string ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path);
}

bool PathExists(const std::string& path) {
    struct stat info;
    // lstat does not follow links, so a link whose target is missing counts as existing.
    return lstat(path.c_str(), &info) == 0;
}

void MakeDirectory(const std::string& path) { std::filesystem::create_directories(path); }

std::vector<std::string> ListDirectory(const std::string& path) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(path, error))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string CrLfLines(const std::vector<std::string>& lines) {
    std::string result;
    for (const auto& line : lines) result += line + "\r\n";
    return result;
}

// For the lines A and B the mixed form is A CR LF B LF, and the form without a final line end is A
// LF B.
std::vector<LineEndForm> LineEndForms(const std::vector<std::string>& lines, const std::string& hidden) {
    auto joined = [&lines](auto end_of) {
        std::string bytes;
        for (std::size_t i = 0; i < lines.size(); ++i) bytes += lines[i] + end_of(i);
        return bytes;
    };
    // After a CR comes the turn of CR LF, so even an empty line cannot make a lone CR and a
    // following LF read as one line end.
    const char* const kTurns[] = {"\r\n", "\n", "\r"};
    std::string lf = joined([](std::size_t) { return "\n"; });
    std::string no_final_end = lf.empty() ? lf : lf.substr(0, lf.size() - 1);
    return {
        {"CR LF", CrLfLines(lines)},
        {"LF", lf},
        {"CR", joined([](std::size_t) { return "\r"; })},
        {"mixed", joined([&kTurns](std::size_t i) { return kTurns[i % 3]; })},
        {"no final line end", no_final_end},
        {"1Ah inside", CrLfLines(lines) + "\x1A" + hidden + "\r\n"},
    };
}

std::vector<std::string> RunTemporaryFiles(const std::string& path) {
    std::vector<std::string> found;
    // Only the start and the end of the name are checked: .quilo-12-3.tmp is found, whatever
    // stands in between.
    for (const std::string& name : ListDirectory(path))
        if (name.rfind(".quilo-", 0) == 0 && name.size() > 4 && name.compare(name.size() - 4, 4, ".tmp") == 0)
            found.push_back(name);
    return found;
}
