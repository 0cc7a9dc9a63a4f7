// Runs of the programs at the same time on one program directory and one message: every
// settings file a run or a reader finds is whole, the backup is a file of its own, and both
// runs' taglines end up whole in the message. Where a barrier can fix the order, it does: one
// run is stopped right before each of its file operations in turn while the other runs whole.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/mailer_fixture.h"
#include "tests/support/popup_start.h"
#include "tests/support/program_run.h"

namespace {

namespace fs = std::filesystem;

const std::string kEnter = "\r";
const std::string kDown = "\x1b[B";
// A box that a failure brings up takes a key of its own; a clean run leaves these unread.
const std::string kSpare = "  ";
const std::string kBanner = "\xE2\x96\xA0 QUILO 1.12\n";

// Standard output without the lines that tell of a wait for another run: whether a run had to
// wait depends on the moment it came.
std::string WithoutWaits(const std::string& out) {
    std::string kept;
    std::size_t start = 0;
    while (start < out.size()) {
        std::size_t end = out.find('\n', start);
        end = end == std::string::npos ? out.size() : end + 1;
        const std::string line = out.substr(start, end - start);
        if (line.rfind("\xE2\x96\xA0 Waiting for another run on ", 0) != 0) kept += line;
        start = end;
    }
    return kept;
}
const std::string kUpdateCode = "74185296374";

// The first line has a macro and the third a marker, so that a rewrite shows.
const std::string kOriginal = CrLfLines({"Hello {FIRSTNAME},", "", "a secret /R line", "Jan"});
const std::string kRewritten = CrLfLines({"Hello Piet,", "", "n frperg  yvar", "Jan"});

std::string Block(const std::string& tagline) { return "\r\n.!. " + tagline + "\r\n___ QUILO 1.12 tear\r\n"; }
const std::string kFirstBlock = Block("First tagline");
const std::string kSecondBlock = Block("Second tagline");

// A program directory of links to the built programs, and a mail reader's directory with one
// message, the one every run changes.
struct SharedScene {
    TempDir root;
    std::string program = root / "prog/";
    std::string termail = root / "tm/";
    std::string message = termail + "MSG1.TXT";

    explicit SharedScene(bool msg_scan) {
        MakeDirectory(program);
        MakeDirectory(termail);
        for (const char* name : {"quilo", "setup"}) fs::create_symlink(BuiltProgram(name), program + name);
        WriteFileBytes(program + "QUILO.TAG", CrLfLines({"First tagline", "Second tagline"}));
        MessageInfoFields fields;
        fields.message_file = message;
        WriteFileBytes(termail + "MSGINFO.SYS", MessageInfoText(fields));
        WriteIni(msg_scan);
        WriteFileBytes(message, kOriginal);
    }
    void WriteIni(bool msg_scan) const {
        WriteFileBytes(program + "QUILO.INI",
                       PopupIniText(termail, {"AddToTearline=tear", msg_scan ? "MsgScan=TRUE" : "MsgScan=FALSE",
                                              "LearnMode=TRUE"}));
    }
};

// ---- Runs started and watched one by one ---------------------------------------------------

struct Started {
    pid_t pid = -1;
    std::string io;  // its standard input, output and error and its screen log
    int status = 0;
    bool ended = false;
};

// Starts the program with the keys on standard input. Only async-signal-safe calls come
// between fork and exec, since other threads start runs of their own.
Started Start(const std::string& program, const std::vector<std::string>& arguments, const std::string& cwd,
              const std::string& keys, const std::string& io, std::vector<std::string> environment = {}) {
    MakeDirectory(io);
    WriteFileBytes(io + "/stdin", keys);
    environment.insert(environment.begin(), ProgramBaseEnvironment().begin(), ProgramBaseEnvironment().end());
    environment.push_back("QUILO_SCREEN_LOG=" + io + "/screen");
    // A run held at its barrier holds its locks for as long as the test keeps it there: the
    // other runs wait for it however long that is.
    environment.push_back("QUILO_LOCK_WAIT=600");
    std::vector<std::string> args{program};
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv, envp;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    const std::string in_path = io + "/stdin", out_path = io + "/stdout", err_path = io + "/stderr";
    Started run;
    run.io = io;
    run.pid = fork();
    if (run.pid == 0) {
        int in = open(in_path.c_str(), O_RDONLY);
        int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        if (in < 0 || out < 0 || err < 0 || chdir(cwd.c_str()) != 0) _exit(126);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        execve(program.c_str(), argv.data(), envp.data());
        _exit(127);
    }
    return run;
}

// Whether the run stopped itself at its barrier; false when it ended without reaching it.
bool Stopped(Started& run) {
    int status = 0;
    waitpid(run.pid, &status, WUNTRACED);
    if (WIFSTOPPED(status)) return true;
    run.status = status;
    run.ended = true;
    return false;
}

// Whether the run waits for a lock that another holds, as it says at once on its output.
bool WaitsForALock(const Started& run) {
    return ReadFileBytes(run.io + "/stdout").find("\xE2\x96\xA0 Waiting for another run on ") != std::string::npos;
}

// Waits until the run has ended or waits for a lock (of the stopped run); false after a
// minute of neither.
bool EndedOrWaitingForALock(Started& run) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        if (waitpid(run.pid, &status, WNOHANG) == run.pid) {
            run.status = status;
            run.ended = true;
            return true;
        }
        if (WaitsForALock(run)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

struct Ended {
    int exit_code = -1;
    std::string out;
    std::string screen;
};

Ended Finish(Started& run) {
    if (!run.ended) waitpid(run.pid, &run.status, 0);
    run.ended = true;
    Ended ended;
    ended.exit_code = WIFEXITED(run.status) ? WEXITSTATUS(run.status) : 128 + WTERMSIG(run.status);
    ended.out = ReadFileBytes(run.io + "/stdout");
    ended.screen = ReadFileBytes(run.io + "/screen");
    return ended;
}

// ---- What the files must be -----------------------------------------------------------------

struct FileId {
    dev_t device = 0;
    ino_t inode = 0;
    nlink_t links = 0;
};
FileId IdOf(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return {};
    return {info.st_dev, info.st_ino, info.st_nlink};
}

// What is wrong with a settings file that must be whole: one writer's lines, all of them, in
// CR LF lines, each header and each key of a section once. Empty when nothing is.
std::string IniFault(const std::string& text, const std::vector<std::string>& required_lines) {
    if (text.size() < 2 || text.compare(text.size() - 2, 2, "\r\n") != 0) return "not ended by CR LF";
    std::set<std::string> headers, keys;
    std::string section;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line.back() != '\r') return "a line without CR LF: " + line;
        line.pop_back();
        if (line.empty()) continue;
        if (line[0] == '[') {
            if (!headers.insert(line).second) return "the header twice: " + line;
            section = line;
            continue;
        }
        std::size_t equals = line.find('=');
        if (equals == std::string::npos) return "a line that is no entry: " + line;
        if (!keys.insert(section + "\n" + line.substr(0, equals)).second) return "a key twice: " + line;
    }
    for (const std::string& required : required_lines)
        if (text.find(required + "\r\n") == std::string::npos) return "without the line " + required;
    return "";
}

// The settings file and its backup after runs at the same time: each whole, and the backup a
// file of its own. The backup holds the lines the settings file had before the runs; it
// need not hold what they added, as a commit that would not change the file leaves it be.
void ExpectWholeSettings(const std::string& program, const std::vector<std::string>& required,
                         const std::vector<std::string>& required_before, const std::string& what) {
    const std::string ini = program + "QUILO.INI", bak = program + "QUILO.BAK";
    EXPECT_EQ(IniFault(ReadFileBytes(ini), required), "") << what << ": QUILO.INI\n" << ReadFileBytes(ini);
    EXPECT_EQ(IniFault(ReadFileBytes(bak), required_before), "") << what << ": QUILO.BAK\n" << ReadFileBytes(bak);
    FileId ini_id = IdOf(ini), bak_id = IdOf(bak);
    EXPECT_FALSE(ini_id.device == bak_id.device && ini_id.inode == bak_id.inode) << what << ": QUILO.BAK is QUILO.INI";
    EXPECT_EQ(ini_id.links, 1u) << what;
    EXPECT_EQ(bak_id.links, 1u) << what;
}

const std::vector<std::string> kQuiloSettings = {"[Settings]", "MsgScan=TRUE", "AddToTearline=tear"};

// Two runs on one message, each with its own tagline: both end well, and the message is its
// start with both blocks, in either order; the backup holds the message as it was before the
// later rewrite.
void ExpectBothTaglines(const SharedScene& scene, bool msg_scan, const Ended& first, const Ended& second,
                        const std::string& what) {
    for (const Ended* run : {&first, &second}) {
        EXPECT_EQ(run->exit_code, 0) << what << "\n" << run->out;
        EXPECT_EQ(WithoutWaits(run->out), kBanner) << what;
        EXPECT_EQ(run->screen.find("Can not"), std::string::npos) << what;
    }
    const std::string start = msg_scan ? kRewritten : kOriginal;
    const std::string message = ReadFileBytes(scene.message);
    EXPECT_TRUE(message == start + kFirstBlock + kSecondBlock || message == start + kSecondBlock + kFirstBlock)
        << what << ": the message is\n" << message;
    if (msg_scan) {
        const std::string backup = ReadFileBytes(scene.termail + "MSG1.QLK");
        EXPECT_TRUE(backup == kOriginal || backup == kRewritten + kFirstBlock || backup == kRewritten + kSecondBlock)
            << what << ": the backup is\n" << backup;
    }
    const std::string msg_scan_line = msg_scan ? "MsgScan=TRUE" : "MsgScan=FALSE";
    ExpectWholeSettings(scene.program, {"[Settings]", msg_scan_line, "[Echo]", "NET_DEV=QUILO.TAG"},
                        {"[Settings]", msg_scan_line}, what);
    EXPECT_EQ(RunTemporaryFiles(scene.program), std::vector<std::string>{}) << what;
    EXPECT_EQ(RunTemporaryFiles(scene.termail), std::vector<std::string>{}) << what;
}

// ---- The tests --------------------------------------------------------------------------------

// One run stops right before each of its file operations that change a file (the making and
// the removal of its lock files among them, so before it takes a lock and while it holds
// one); the other runs meanwhile until it ends or waits for the lock the stopped one holds;
// then the stopped one goes on. Whatever the moment, no run's tagline and no settings are lost.
TEST(ConcurrentRuns, TwoRunsOnOneMessageWhateverTheMomentOfTheSecond) {
    for (bool msg_scan : {true, false}) {
        const std::string mode = msg_scan ? "with the rewrite" : "without the rewrite";
        std::map<std::string, long> counts;
        {
            SharedScene alone(msg_scan);
            Started run = Start(alone.program + "quilo", {}, alone.root.path, kEnter + kSpare, alone.root / "io",
                                {"QUILO_FAULT_COUNT=" + alone.root / "counts"});
            ASSERT_EQ(Finish(run).exit_code, 0) << mode;
            counts = FaultCounts(alone.root / "counts");
        }
        std::vector<std::string> barriers;
        for (const char* op : {"create", "write", "rename", "erase", "link", "sync"})
            for (long n = 1; n <= counts[op]; ++n) barriers.push_back(std::string(op) + ":" + std::to_string(n));
        std::mutex report;
        ParallelFor(barriers.size(), [&](std::size_t i) {
            const std::string what = mode + ", the first run stopped before " + barriers[i];
            SharedScene scene(msg_scan);
            Started first = Start(scene.program + "quilo", {}, scene.root.path, kEnter + kSpare, scene.root / "first",
                                  {"QUILO_FAULT=" + barriers[i] + ":stop"});
            const bool stopped = Stopped(first);
            Started second = Start(scene.program + "quilo", {}, scene.root.path, kDown + kEnter + kSpare,
                                   scene.root / "second");
            const bool went_on = EndedOrWaitingForALock(second);
            if (stopped) kill(first.pid, SIGCONT);
            Ended first_end = Finish(first);
            if (!went_on) kill(second.pid, SIGKILL);
            Ended second_end = Finish(second);
            std::lock_guard<std::mutex> hold(report);
            EXPECT_TRUE(stopped) << what;
            EXPECT_TRUE(went_on) << what << ": the second run neither ended nor waited for a lock";
            ExpectBothTaglines(scene, msg_scan, first_end, second_end, what);
        });
    }
}

// Pairs of runs started together, with no barrier: the same outcome every time.
TEST(ConcurrentRuns, PairsStartedTogether) {
    for (bool msg_scan : {true, false}) {
        const std::string mode = msg_scan ? "with the rewrite" : "without the rewrite";
        SharedScene scene(msg_scan);
        for (int pair = 0; pair < 25; ++pair) {
            const std::string what = mode + ", pair " + std::to_string(pair);
            scene.WriteIni(msg_scan);
            WriteFileBytes(scene.message, kOriginal);
            std::remove((scene.termail + "MSG1.QLK").c_str());
            std::remove((scene.program + "QUILO.BAK").c_str());
            Started first = Start(scene.program + "quilo", {}, scene.root.path, kEnter + kSpare, scene.root / "first");
            Started second =
                Start(scene.program + "quilo", {}, scene.root.path, kDown + kEnter + kSpare, scene.root / "second");
            Ended first_end = Finish(first);
            Ended second_end = Finish(second);
            ExpectBothTaglines(scene, msg_scan, first_end, second_end, what);
        }
    }
}

// Two pop-up loops and a set-up loop on one program directory, and a reader of the settings
// file all the while: every run finds whole settings (an empty file would end the pop-up
// with "Can not find MSGINFO.SYS"), the reader never sees a part of one, and the message ends
// with every run's tagline.
TEST(ConcurrentRuns, PopUpAndSetUpLoopsOnOneProgramDirectory) {
    SharedScene scene(true);
    WriteMailerDirectory(scene.termail, SampleMailerConfig());
    ProgramRun first_setup;
    first_setup.args = {kUpdateCode};
    first_setup.cwd = scene.program;
    ASSERT_EQ(RunProgram(scene.program + "setup", first_setup).exit_code, 0);
    // Lines every whole version holds: the set-up run's sections, and the pop-up's settings.
    const std::vector<std::string> required = {"[Settings]", "[Zones]", "2=Europe", "115=PascalNet", "AddToTearline=tear"};
    ASSERT_EQ(IniFault(ReadFileBytes(scene.program + "QUILO.INI"), required), "")
        << ReadFileBytes(scene.program + "QUILO.INI");

    constexpr int kRuns = 30;
    std::atomic<bool> running{true};
    std::vector<std::string> seen_faults;
    std::thread reader([&] {
        while (running) {
            std::string fault = IniFault(ReadFileBytes(scene.program + "QUILO.INI"), required);
            if (!fault.empty() && seen_faults.size() < 5) seen_faults.push_back(fault);
        }
    });
    std::vector<std::string> failures[3];
    std::vector<std::thread> loops;
    for (int loop = 0; loop < 3; ++loop) {
        loops.emplace_back([&, loop] {
            for (int i = 0; i < kRuns; ++i) {
                const std::string io = scene.root / ("loop" + std::to_string(loop));
                Started run = loop == 2 ? Start(scene.program + "setup", {kUpdateCode}, scene.program, "", io)
                                        : Start(scene.program + "quilo", {}, scene.root.path,
                                                (loop == 0 ? kEnter : kDown + kEnter) + kSpare, io);
                Ended ended = Finish(run);
                bool good = ended.exit_code == 0 && (loop == 2 || WithoutWaits(ended.out) == kBanner);
                if (!good) failures[loop].push_back(std::to_string(ended.exit_code) + ": " + ended.out);
            }
        });
    }
    for (auto& loop : loops) loop.join();
    running = false;
    reader.join();
    for (int loop = 0; loop < 3; ++loop) EXPECT_EQ(failures[loop], std::vector<std::string>{}) << "loop " << loop;
    EXPECT_EQ(seen_faults, std::vector<std::string>{});
    ExpectWholeSettings(scene.program, required, required, "after the loops");
    // The message: its rewritten start, then every pop-up run's block.
    const std::string message = ReadFileBytes(scene.message);
    ASSERT_EQ(message.rfind(kRewritten, 0), 0u) << message;
    std::map<std::string, int> blocks;
    for (std::size_t at = kRewritten.size(); at < message.size();) {
        const std::string& block = message.compare(at, kFirstBlock.size(), kFirstBlock) == 0 ? kFirstBlock
                                   : message.compare(at, kSecondBlock.size(), kSecondBlock) == 0 ? kSecondBlock
                                                                                                 : std::string();
        ASSERT_FALSE(block.empty()) << "no whole block at " << at << ":\n" << message.substr(at);
        ++blocks[block];
        at += block.size();
    }
    EXPECT_EQ(blocks[kFirstBlock], kRuns);
    EXPECT_EQ(blocks[kSecondBlock], kRuns);
    EXPECT_EQ(RunTemporaryFiles(scene.program), std::vector<std::string>{});
    EXPECT_EQ(RunTemporaryFiles(scene.termail), std::vector<std::string>{});
}

}  // namespace
