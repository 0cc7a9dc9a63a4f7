/*
 * Runs a program again and again in fresh directory trees, with one failing file operation or one
 * kill per run, and judges what is left on disk. A clean run comes first: it counts the file
 * operations and gives the files to compare with, and WalkFaults or WalkCrashes turns those counts
 * into a list of faults. RunScenario lays out the tree, launches the program and takes a snapshot,
 * with the root's path replaced so that trees from different directories compare equal. The
 * caller's check fills a Verdict, and the figures are gathered under a lock because the runs go on
 * in parallel.
 */
#include "tests/faults/fault_walk.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <random>
#include <sstream>
#include <thread>

#include "tests/support/program_run.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Every file of a run carries this stamp (22 December 2026, 10:15), so that the fingerprint
// of TM.CFG, which the settings store, is the same in every run.
constexpr time_t kFixedStamp = 1797930900;
// Measured from just before the fork. A run that takes longer is killed and marked as timed out,
// which both walks report as a problem.
constexpr int kRunTimeoutSeconds = 60;
const char* const kPrograms[] = {"quilo", "setup", "velmor", "drasko"};

// The search goes on behind the inserted text, so a replacement that contains the searched text is
// not replaced again: "aa" with "a" to "ab" gives "abab". An empty search text would match at
// every position without end, hence the early return.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    if (from.empty()) return text;
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// Changes only a to z, whatever the locale, so bytes above 127 stay as they are.
std::string UpperAscii(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// A path that ends with a slash stands for a directory, the form Snapshot uses too. {ROOT} in a
// file's bytes becomes the real root, since the directory is another one in each run.
void WriteTree(const Tree& files, const std::string& root) {
    for (const auto& [path, bytes] : files) {
        std::string host = root + "/" + path;
        if (!path.empty() && path.back() == '/') {
            MakeDirectory(host);
            continue;
        }
        MakeDirectory(fs::path(host).parent_path().string());
        WriteFileBytes(host, Replace(bytes, "{ROOT}", root));
    }
    // The stamps are set in a second pass, after the last write, because writing a file would
    // renew its time. The two entries are the access and the modification time.
    const timespec stamps[2] = {{kFixedStamp, 0}, {kFixedStamp, 0}};
    for (const auto& [path, bytes] : files) {
        if (!path.empty() && path.back() != '/') utimensat(AT_FDCWD, (root + "/" + path).c_str(), stamps, 0);
    }
}

void LayOut(const Scenario& scenario, const std::string& root) {
    MakeDirectory(root + "/prog");
    for (const char* program : kPrograms) fs::create_symlink(BuiltProgram(program), root + "/prog/" + program);
    WriteTree(scenario.files, root);
}

// Gives the tree in the form of a scenario's files: relative paths, directories with a slash at
// the end and no bytes.
Tree Snapshot(const std::string& root) {
    Tree tree;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(root, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error)) {
        std::string relative = fs::relative(it->path(), root).string();
        // Tested before is_directory, which follows links. The program links made by LayOut thus
        // stay out of the comparison.
        if (it->is_symlink()) continue;
        if (it->is_directory()) {
            tree[relative + "/"] = "";
            continue;
        }
        std::string bytes = ReadFileBytes(it->path().string());
        // The upper-case form is replaced as well, for programs that write a path in capitals.
        tree[relative] = Replace(Replace(bytes, root, "{ROOT}"), UpperAscii(root), "{ROOT}");
    }
    return tree;
}

// Runs the program with standard input, output and error on files. Only async-signal-safe
// calls are made between fork and exec, since other threads run walks of their own.
Outcome Launch(const std::string& program, const std::vector<std::string>& arguments, const std::string& cwd,
               const std::vector<std::string>& environment, const std::string& io, long kill_after_us,
               long& duration_us, const std::function<void()>& on_stop) {
    // argv and envp point into these strings, so neither list may change before execve. They are
    // built before the fork because allocating memory in the child is not async-signal-safe.
    std::vector<std::string> args{program};
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env = environment;
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    const std::string in_path = io + "/stdin", out_path = io + "/stdout", err_path = io + "/stderr";

    auto start = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        // The child leads a process group of its own, so that a kill of -pid reaches the programs
        // it starts but not the test itself.
        setpgid(0, 0);
        int in = open(in_path.c_str(), O_RDONLY);
        int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        // _exit skips the exit handlers and output buffers that the child copied from the test.
        // Code 126 means the child could not be prepared, 127 that execve failed.
        if (in < 0 || out < 0 || err < 0) _exit(126);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        if (chdir(cwd.c_str()) != 0) _exit(126);
        execve(program.c_str(), argv.data(), envp.data());
        _exit(127);
    }
    Outcome outcome;
    if (pid < 0) return outcome;
    // A negative time means no timed kill, while 0 kills without delay.
    if (kill_after_us >= 0) {
        std::this_thread::sleep_for(std::chrono::microseconds(kill_after_us));
        // The whole group, so that a program started by this one is stopped too. The child is
        // not reaped yet, so the number is still its own.
        kill(-pid, SIGKILL);
    }
    int status = 0;
    auto deadline = start + std::chrono::seconds(kRunTimeoutSeconds);
    for (;;) {
        // WUNTRACED also reports a child that has stopped itself, as the ":stop" setting makes it
        // do. on_stop then changes the files while the program stands still, and SIGCONT lets it
        // go on. WNOHANG returns 0 while the child runs, which leads to the deadline test below.
        pid_t waited = waitpid(pid, &status, WNOHANG | WUNTRACED);
        if (waited == pid && WIFSTOPPED(status)) {
            on_stop();
            kill(pid, SIGCONT);
            continue;
        }
        if (waited != 0) break;
        if (std::chrono::steady_clock::now() > deadline) {
            outcome.timed_out = true;
            // The second kill reaches the child by its own number, whether or not it leads a
            // group. The waitpid after it blocks until the child is reaped, so no zombie is left.
            kill(-pid, SIGKILL);
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    duration_us = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count();
    // A signal is told as 128 plus its number, as shells do: SIGKILL gives 137. WalkCrashes and
    // the callers' checks know a killed run by this value.
    if (WIFEXITED(status)) outcome.exit_code = WEXITSTATUS(status);
    else if (WIFSIGNALED(status)) outcome.exit_code = 128 + WTERMSIG(status);
    outcome.out = ReadFileBytes(out_path);
    outcome.err = ReadFileBytes(err_path);
    return outcome;
}

// Work files, temporary files, lock files and the sorter's work directories are left behind by
// a run that stopped where it had to and are never a user's data; the comparison with the
// clean run leaves them out.
bool IsLeftover(const std::string& path) {
    // The sorter's work directory is named "velmor-" and a number.
    for (std::size_t at = 0; at < path.size();) {
        // Looks at each part of the path, so that files inside a work directory count as well:
        // "work/velmor-123/A" is a leftover, "work/velmor-12a/A" is not, and neither is a bare
        // "velmor-" without a number.
        std::size_t slash = path.find('/', at);
        const std::string part = path.substr(at, slash == std::string::npos ? std::string::npos : slash - at);
        if (part.size() > 7 && part.rfind("velmor-", 0) == 0 &&
            part.find_first_not_of("0123456789", 7) == std::string::npos) {
            return true;
        }
        if (slash == std::string::npos) break;
        at = slash + 1;
    }
    // The slash of a directory is cut off first, since filename() of a path that ends with one is
    // empty.
    std::string name = fs::path(path.back() == '/' ? path.substr(0, path.size() - 1) : path).filename().string();
    std::string upper = UpperAscii(name);
    // More than six characters means that something stands between the leading dot and ".lock", as
    // in ".a.lock".
    const bool lock_file = name.size() > 6 && name[0] == '.' && name.ends_with(".lock");
    return name.rfind(".quilo-", 0) == 0 || lock_file || upper == "QUILO.TMP" || upper == "QUILO.MSG";
}

// A sanitizer's report on standard error (the sanitizer build runs the walks too).
bool SanitizerReport(const std::string& err) {
    // The small r matters: a program's own "Runtime error", which NamesFailure looks for, is not
    // taken for a sanitizer's report.
    return err.find("Sanitizer") != std::string::npos || err.find("runtime error:") != std::string::npos;
}

Tree WithoutLeftovers(const Tree& tree) {
    Tree kept;
    for (const auto& [path, bytes] : tree)
        if (!IsLeftover(path)) kept[path] = bytes;
    return kept;
}

std::vector<std::string> Ops(const std::map<std::string, long>& counts) {
    std::vector<std::string> ops;
    for (const auto& [op, count] : counts)
        if (count > 0) ops.push_back(op);
    return ops;
}

std::string Shown(const std::string& text) {
    std::string shown;
    for (unsigned char c : text) {
        if (c == '\r') shown += "\\r";
        else if (c == '\n') shown += "\\n";
        else if (c < 0x20) shown += "\\x" + std::to_string(c);
        else shown += static_cast<char>(c);
    }
    return shown.size() > 300 ? shown.substr(0, 300) + "..." : shown;
}

}  // namespace

// Does one complete run in a temporary directory of its own, so that many can go on side by side.
// An empty fault and a negative kill time give an undisturbed run; count asks for the number of
// calls of each file operation.
RunRecord RunScenario(const Scenario& scenario, const std::string& fault, long kill_after_us, bool count) {
    TempDir dir;
    const std::string root = dir.path + "/t";
    // The streams, the screen log and the counts lie beside the root, not in it, so Snapshot never
    // takes them for files of the program.
    const std::string io = dir.path;
    LayOut(scenario, root);
    WriteFileBytes(io + "/stdin", scenario.keys);
    std::vector<std::string> environment = ProgramBaseEnvironment();
    for (const auto& [name, value] : scenario.env) environment.push_back(name + "=" + Replace(value, "{ROOT}", root));
    // The stop for the other run's save comes after the fault, so that a fault at the same call
    // wins.
    std::string setting = fault;
    // A fault "write:3:101" with a meanwhile_at of "rename:1" gives the setting
    // "write:3:101,rename:1:stop".
    if (!scenario.meanwhile_at.empty())
        setting += (setting.empty() ? "" : ",") + scenario.meanwhile_at + ":stop";
    if (!setting.empty()) environment.push_back("QUILO_FAULT=" + setting);
    if (count) environment.push_back("QUILO_FAULT_COUNT=" + io + "/counts");
    if (scenario.program == "quilo") environment.push_back("QUILO_SCREEN_LOG=" + io + "/screen");
    std::vector<std::string> args;
    for (const std::string& arg : scenario.args) args.push_back(Replace(arg, "{ROOT}", root));

    RunRecord record;
    record.fault = fault;
    // Starts as true when there is nothing to write. The flag keeps the other run's files from
    // being written twice, which would undo what the program did to them after its stop.
    bool saved_meanwhile = scenario.meanwhile.empty();
    auto save_meanwhile = [&] {
        if (!saved_meanwhile) WriteTree(scenario.meanwhile, root);
        saved_meanwhile = true;
    };
    record.outcome = Launch(root + "/prog/" + scenario.program, args, root + "/" + scenario.cwd, environment, io,
                            kill_after_us, record.duration_us, save_meanwhile);
    // Writes the other run's files if the program ended without reaching the stop. FilesBefore
    // counts them as present, so they must be there in every record.
    save_meanwhile();
    record.outcome.out += ReadFileBytes(io + "/screen");
    // The command-line tools name their failures on standard error.
    record.outcome.out += record.outcome.err;
    // Only out gets the screen, the errors and the replaced root; err stays as the program wrote
    // it.
    record.outcome.out = Replace(Replace(record.outcome.out, root, "{ROOT}"), UpperAscii(root), "{ROOT}");
    record.after = Snapshot(root);
    if (count) record.counts = FaultCounts(io + "/counts");
    return record;
}

// The state a check compares with: the other run's files take the place of the scenario's files of
// the same path.
Tree FilesBefore(const Scenario& scenario) {
    Tree files = scenario.files;
    for (const auto& [path, bytes] : scenario.meanwhile) files[path] = bytes;
    return files;
}

// The codes are text because they go into the fault setting as they stand. Each is tried at each
// call of its operation: 3 closes and 2 renames make 3 x 1 + 2 x 3 = 9 runs. An operation without
// an entry here is left out of the fault walk.
ErrorsByOp StandardErrors() {
    return {
        {"open", {"2", "3", "4", "5"}},   {"create", {"3", "4", "5", "101"}}, {"read", {"100"}},
        {"write", {"101"}},               {"close", {"101"}},                 {"rename", {"2", "5", "17"}},
        {"erase", {"2", "5"}},            {"link", {"5"}},                    {"sync", {"101"}},
        // A replaced file's owner and group that the new file cannot take.
        {"own", {"5"}},
    };
}

// A plain search for parts of words, with case observed. It can also hit harmless output, so
// WalkFaults asks the same of the clean run before it calls a run with exit code 0 a named
// failure.
bool NamesFailure(const std::string& output) {
    for (const char* words : {"Runtime error", "Error", "error", "Can not", "Could not", "Cannot", "cannot", "Warning:"})
        if (output.find(words) != std::string::npos) return true;
    return false;
}

// Gives the first line that names a failure, without what differs from run to run, so that equal
// messages are counted together. "Error 101 in {ROOT}/work/A.NEW: 5" becomes "Error # in <path>:
// #". The result is empty if no line fits and the key script did not run out.
std::string FailureLine(const std::string& output) {
    // The end of the key script is the headless run's own stop: what a fault brought up
    // before it (a message box, say) is what names the failure.
    std::string key_end;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line, '\n');) {
        if (line.find("end of key input") != std::string::npos) {
            if (key_end.empty()) key_end = line;
            continue;
        }
        // Progress lines are rewritten with CR: the last part is what stays on the screen.
        if (line.find('\r') != std::string::npos) line = line.substr(line.rfind('\r') + 1);
        if (!NamesFailure(line)) continue;
        std::string shown;
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (line.compare(i, 6, "{ROOT}") == 0) {
                // A path: up to the next blank or colon.
                std::size_t end = line.find_first_of(" :;,", i);
                shown += "<path>";
                // Stands on the path's last character, since the loop adds one; the blank or colon
                // behind the path is kept.
                i = (end == std::string::npos ? line.size() : end) - 1;
            } else if (line[i] >= '0' && line[i] <= '9') {
                if (shown.empty() || shown.back() != '#') shown += '#';
            } else {
                shown += line[i];
            }
        }
        while (!shown.empty() && (shown.back() == ' ' || shown.back() == '\xE2')) shown.pop_back();
        return shown.substr(0, 90);
    }
    return key_end;
}

// Adds up the walks of several scenarios. The kind of walk is taken over, not added, so figures of
// fault walks and crash walks must not be mixed.
void WalkFigures::Add(const WalkFigures& other) {
    crashes = other.crashes;
    points += other.points;
    tried += other.tried;
    files_lost += other.files_lost;
    absorbed += other.absorbed;
    named += other.named;
    named_goes_on += other.named_goes_on;
    silent += other.silent;
    for (const auto& [reason, count] : other.silent_by) silent_by[reason] += count;
    for (const auto& [line, count] : other.named_by) named_by[line] += count;
    problems.insert(problems.end(), other.problems.begin(), other.problems.end());
}

// In a crash walk named and absorbed have another sense: runs that were killed, and runs that were
// over before the kill. Every point there gets exactly one kill, so tried - points is the number
// of kills at random moments.
std::string WalkFigures::Text(const std::string& title, bool detailed) const {
    std::ostringstream text;
    if (crashes) {
        text << title << ": " << tried << " kills (" << points << " right before a file operation, "
             << tried - points << " at a random moment); killed inside the run " << named << ", after its end "
             << absorbed << "; files lost " << files_lost << "; problems " << problems.size();
        return text.str();
    }
    text << title << ": " << points << " injection points, " << tried << " runs (points x errors); files lost "
         << files_lost << "; failure named " << named << ", shown and the run went on " << named_goes_on
         << ", silent by design " << silent << ", no effect " << absorbed << "; problems " << problems.size();
    if (!detailed) return text.str();
    for (const auto& [line, count] : named_by) text << "\n    named by \"" << line << "\": " << count;
    for (const auto& [reason, count] : silent_by) text << "\n    silent, " << reason << ": " << count;
    return text.str();
}

// Tries every error of the table at every counted call, one fault per run, and sorts each run by
// how the failure showed. A run that fits no allowed outcome becomes a problem.
WalkFigures WalkFaults(const Scenario& scenario, const ErrorsByOp& errors, const Check& check) {
    WalkFigures figures;
    const RunRecord clean = RunScenario(scenario, "", -1, true);
    // Without counts there would be no fault to try, and the walk would pass without having tested
    // anything.
    if (clean.outcome.exit_code != 0 || clean.counts.empty() || SanitizerReport(clean.outcome.err)) {
        figures.problems.push_back(scenario.name + ": the clean run ended with " +
                                   std::to_string(clean.outcome.exit_code) + ": " + Shown(clean.outcome.out) +
                                   Shown(clean.outcome.err));
        return figures;
    }
    const Tree clean_files = WithoutLeftovers(clean.after);
    std::vector<std::string> faults;
    for (const std::string& op : Ops(clean.counts)) {
        auto tried = errors.find(op);
        if (tried == errors.end()) continue;
        // Four writes with the single error 101 add 4 points and the faults "write:1:101" to
        // "write:4:101"; a second error would add four runs but no points.
        figures.points += clean.counts.at(op);
        for (const std::string& error : tried->second)
            for (long n = 1; n <= clean.counts.at(op); ++n) faults.push_back(op + ":" + std::to_string(n) + ":" + error);
    }
    figures.tried = static_cast<long>(faults.size());
    std::mutex lock;
    // The run and the check work on their own data and need no lock; only the shared figures below
    // do.
    ParallelFor(faults.size(), [&](std::size_t i) {
        const std::string& fault = faults[i];
        RunRecord run = RunScenario(scenario, fault);
        Verdict verdict;
        check(FilesBefore(scenario), clean.after, run, verdict);
        const Outcome& outcome = run.outcome;
        std::string problem;
        // The order of the tests decides the kind. Files equal to the clean run's count as no
        // effect even when the check allows silence, and that allowance is asked for only when the
        // files differ and nothing was said.
        enum { kNamed, kGoesOn, kSilent, kAbsorbed, kNone } kind = kNone;
        if (outcome.timed_out) {
            problem = "did not end";
        } else if (SanitizerReport(outcome.err)) {
            problem = "a sanitizer report: " + Shown(outcome.err);
        } else if (outcome.exit_code != 0) {
            if (NamesFailure(outcome.out)) kind = kNamed;
            else problem = "exit code " + std::to_string(outcome.exit_code) + " without a word of the failure";
        } else if (NamesFailure(outcome.out) && !NamesFailure(clean.outcome.out)) {
            kind = kGoesOn;
        } else if (WithoutLeftovers(run.after) == clean_files) {
            kind = kAbsorbed;
        } else if (verdict.silent_by_rule) {
            kind = kSilent;
        } else {
            problem = "exit code 0 and nothing said, but the files differ from the clean run";
        }
        std::lock_guard<std::mutex> guard(lock);
        // Losses are counted before the problem is looked at, so a run that hung or ended without
        // a word still reports the files it lost.
        figures.files_lost += static_cast<long>(verdict.lost.size());
        for (const std::string& loss : verdict.lost)
            figures.problems.push_back(scenario.name + " " + fault + ": " + loss);
        if (!problem.empty()) {
            figures.problems.push_back(scenario.name + " " + fault + ": " + problem + "; output: " + Shown(outcome.out));
            // Leaves only this run's function. A run with a problem is counted under none of the
            // kinds below.
            return;
        }
        if (kind == kNamed || kind == kGoesOn) ++figures.named_by[FailureLine(outcome.out)];
        if (kind == kNamed) ++figures.named;
        if (kind == kGoesOn) ++figures.named_goes_on;
        if (kind == kSilent) {
            ++figures.silent;
            ++figures.silent_by[verdict.silent_reason];
        }
        if (kind == kAbsorbed) ++figures.absorbed;
    });
    // The runs end in any order; sorting gives the same report each time.
    std::sort(figures.problems.begin(), figures.problems.end());
    return figures;
}

// Kills the program right before each counted file operation and then at seeded_kills random
// moments. Unlike WalkFaults it does not judge exit codes or messages, only the check's losses,
// runs that did not end and sanitizer reports.
WalkFigures WalkCrashes(const Scenario& scenario, int seeded_kills, const Check& check) {
    WalkFigures figures;
    figures.crashes = true;
    const RunRecord clean = RunScenario(scenario, "", -1, true);
    if (clean.outcome.exit_code != 0 || clean.counts.empty()) {
        figures.problems.push_back(scenario.name + ": the clean run ended with " +
                                   std::to_string(clean.outcome.exit_code));
        return figures;
    }
    struct Kill {
        std::string fault;
        long after_us;
    };
    std::vector<Kill> kills;
    for (const std::string& op : Ops(clean.counts)) {
        figures.points += clean.counts.at(op);
        // The fault setting does the kill here, so the timer stays off with -1.
        for (long n = 1; n <= clean.counts.at(op); ++n) kills.push_back({op + ":" + std::to_string(n) + ":kill", -1});
    }
    // Moments spread over the clean run's time and a little beyond, the same in every walk.
    std::mt19937 random(static_cast<unsigned>(std::hash<std::string>{}(scenario.name)));
    // A clean run of 40000 us gives moments from 0 to 60000 us, so that slower runs are hit near
    // their end too.
    std::uniform_int_distribution<long> moment(0, clean.duration_us + clean.duration_us / 2);
    // All moments are drawn before the parallel part, which keeps the generator on one thread and
    // the list in a fixed order.
    for (int i = 0; i < seeded_kills; ++i) kills.push_back({"", moment(random)});
    figures.tried = static_cast<long>(kills.size());
    std::mutex lock;
    ParallelFor(kills.size(), [&](std::size_t i) {
        const Kill& kill = kills[i];
        RunRecord run = RunScenario(scenario, kill.fault, kill.after_us);
        Verdict verdict;
        check(FilesBefore(scenario), clean.after, run, verdict);
        std::string name = kill.fault.empty() ? "kill at " + std::to_string(kill.after_us) + " us" : kill.fault;
        std::lock_guard<std::mutex> guard(lock);
        figures.files_lost += static_cast<long>(verdict.lost.size());
        for (const std::string& loss : verdict.lost) figures.problems.push_back(scenario.name + " " + name + ": " + loss);
        if (run.outcome.timed_out) figures.problems.push_back(scenario.name + " " + name + ": did not end");
        if (SanitizerReport(run.outcome.err))
            figures.problems.push_back(scenario.name + " " + name + ": a sanitizer report: " + Shown(run.outcome.err));
        // A kill that came after the end of the run found nothing to stop.
        if (run.outcome.exit_code == 128 + SIGKILL) ++figures.named;
        else ++figures.absorbed;
    });
    std::sort(figures.problems.begin(), figures.problems.end());
    return figures;
}

// ---- Helpers for the checks --------------------------------------------------------------

std::string Get(const Tree& tree, const std::string& path) {
    // A missing file and an empty one both give an empty string; where the difference matters, the
    // checks ask Has first.
    auto found = tree.find(path);
    return found == tree.end() ? std::string() : found->second;
}

bool Has(const Tree& tree, const std::string& path) { return tree.count(path) > 0; }

// Lists the entries without their values: "back=1" under "[Colors]" gives "[COLORS]", a line feed
// and "BACK". The line feed cannot occur in either part, so section and key stay distinct.
// Comments and lines without an equals sign are left out.
std::vector<std::string> IniKeys(const std::string& text) {
    std::vector<std::string> keys;
    std::string section;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        line.erase(std::remove(line.begin(), line.end(), '\r'), line.end());
        if (line.empty() || line[0] == ';') continue;
        if (line[0] == '[') {
            section = UpperAscii(line.substr(0, line.find(']') + 1));
            continue;
        }
        std::size_t equals = line.find('=');
        if (equals != std::string::npos) keys.push_back(section + "\n" + UpperAscii(line.substr(0, equals)));
    }
    // IniComplete searches this list with binary_search, which needs it sorted.
    std::sort(keys.begin(), keys.end());
    return keys;
}

// Takes a text as whole if it is empty or ends with CR LF, and holds every entry of the old text.
// The ending shows a cut inside a line, the entries a cut between lines. Values are not compared,
// since a run may change them.
bool IniComplete(const std::string& text, const std::string& old_text) {
    if (!text.empty() && text.size() < 2) return false;
    if (!text.empty() && text.compare(text.size() - 2, 2, "\r\n") != 0) return false;
    std::vector<std::string> have = IniKeys(text);
    for (const std::string& key : IniKeys(old_text))
        if (!std::binary_search(have.begin(), have.end(), key)) return false;
    return true;
}

void CheckIni(const Tree& before, const Tree& clean, const Tree& after, const std::string& ini,
              const std::string& bak, Verdict& verdict) {
    const std::string written = Get(after, ini);
    // Without an earlier file, having none afterwards is no loss. A new one must equal the clean
    // run's or at least end with a whole line, as there are no old entries to look for.
    if (!Has(before, ini)) {
        if (Has(after, ini) && written != Get(clean, ini) && !IniComplete(written, ""))
            verdict.lost.push_back(ini + " written in part: " + Shown(written));
        return;
    }
    const std::string old_text = Get(before, ini);
    if (!Has(after, ini)) {
        // A backup with the old text is mentioned in the message, but the missing file still
        // counts as lost.
        verdict.lost.push_back(ini + " is missing" +
                               std::string(Get(after, bak) == old_text ? " (the old one stands as the backup)" : ""));
        return;
    }
    if (written == old_text || written == Get(clean, ini)) return;
    // A whole new file that a run with another course wrote (a fault changes the course):
    // every entry of the old file is in it. A file cut short is never taken, not even with
    // the old one beside it as the backup.
    if (IniComplete(written, old_text)) return;
    verdict.lost.push_back(ini + " is neither the old nor a whole new file" +
                           std::string(Get(after, bak) == old_text ? " (the old one stands as " + bak + ")" : "") +
                           ": " + Shown(written));
}

// Stricter than CheckIni: the file must match the old or the clean run's bytes exactly. A file
// that is absent afterwards is a loss only if it was there before.
void CheckOldOrNew(const Tree& before, const Tree& clean, const Tree& after, const std::string& path,
                   Verdict& verdict) {
    if (!Has(after, path)) {
        if (Has(before, path)) verdict.lost.push_back(path + " is missing");
        return;
    }
    const std::string now = Get(after, path);
    if (Has(before, path) && now == Get(before, path)) return;
    if (Has(clean, path) && now == Get(clean, path)) return;
    verdict.lost.push_back(path + " is neither the old nor the new file: " + Shown(now));
}

// The path must be one of before's files; for any other, Get would give an empty text to compare
// with.
void CheckUnchanged(const Tree& before, const Tree& after, const std::string& path, Verdict& verdict) {
    if (!Has(after, path)) verdict.lost.push_back(path + " is missing");
    else if (Get(after, path) != Get(before, path)) verdict.lost.push_back(path + " was changed: " + Shown(Get(after, path)));
}
