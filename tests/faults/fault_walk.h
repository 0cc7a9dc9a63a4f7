// The walk of injected faults and crashes over the built programs: a scenario lays out a
// program directory and the files a program works on, a clean run counts the file
// operations, and then every N of every op is made to fail with each error (or to kill the
// program right there); after each run a check of the scenario's own rules tells which files
// were lost and whether the failure was reported.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

// A directory tree as relative path -> bytes; a directory is its path with a trailing "/"
// and no bytes. Contents are normalised: the run's root directory reads "{ROOT}".
using Tree = std::map<std::string, std::string>;

struct Outcome {
    int exit_code = -1;   // the exit status, or 128 + signal
    std::string out;      // standard output, then the screen log when the program wrote one
    std::string err;
    bool timed_out = false;
};

struct Scenario {
    std::string name;
    Tree files;                         // the tree before the run; "{ROOT}" is the run's root
    std::string program;                // one of the four, started from "prog/"
    std::vector<std::string> args;      // "{ROOT}" is the run's root
    std::string cwd;                    // relative to the root
    std::string keys;                   // standard input
    std::vector<std::pair<std::string, std::string>> env;
    // What another run saves meanwhile: files written over the tree while the program is
    // stopped right before the call meanwhile_at ("op:N") of the file layer, or, when the run
    // never gets there, after it has ended. The tree before counts them in.
    std::string meanwhile_at;
    Tree meanwhile;
};

// The tree that the checks take as the one before the run: the files, and what another run
// saved meanwhile over them.
Tree FilesBefore(const Scenario& scenario);

// One run: the scenario's tree laid out in a fresh root (the four programs linked into
// "prog/", every file stamped with one fixed time), the program started with QUILO_FAULT =
// fault when it is not empty, killed kill_after_us microseconds after the start when that is
// not negative, and the tree afterwards.
struct RunRecord {
    std::string fault;  // as given to RunScenario
    Outcome outcome;
    Tree after;
    std::map<std::string, long> counts;  // the calls of each op (clean runs only)
    long duration_us = 0;
};
RunRecord RunScenario(const Scenario& scenario, const std::string& fault, long kill_after_us = -1,
                      bool count = false);

// What the scenario's rules say about one run, given the tree before and after a clean run.
struct Verdict {
    std::vector<std::string> lost;  // one entry per file lost or damaged, saying how
    // Every difference from the clean run is one that the programs make without a word on
    // purpose (a settings commit, a tagline save or a message rewrite that failed): exit code
    // 0 and nothing said is then right.
    bool silent_by_rule = false;
    std::string silent_reason;  // which of those cases, for the figures
};
using Check = std::function<void(const Tree& before, const Tree& clean, const RunRecord& run, Verdict& verdict)>;

// Errors tried for each op.
using ErrorsByOp = std::map<std::string, std::vector<std::string>>;
ErrorsByOp StandardErrors();

struct WalkFigures {
    bool crashes = false;    // a crash walk: named counts the kills inside the run
    long points = 0;         // (op, N) pairs
    long tried = 0;          // runs: points x errors, or kills
    long files_lost = 0;
    long absorbed = 0;       // the run ended as the clean one did
    long named = 0;          // a non-zero exit code and a message that names the failure
    long named_goes_on = 0;  // exit code 0, the failure shown, the run went on as it should
    long silent = 0;         // exit code 0, nothing said, by design (see Verdict)
    std::map<std::string, long> silent_by;  // by the reason for the silence
    std::map<std::string, long> named_by;   // by the first line that names the failure
    std::vector<std::string> problems;  // every loss and every failure not reported
    void Add(const WalkFigures& other);
    // The figures; detailed adds the lines that named the failures and the silent rules.
    std::string Text(const std::string& title, bool detailed = false) const;
};

// The words by which a program's output names a failure.
bool NamesFailure(const std::string& output);
// The first line of output that names a failure, its numbers and paths left out.
std::string FailureLine(const std::string& output);

// Every N of every op of the clean run, with each error of errors.
WalkFigures WalkFaults(const Scenario& scenario, const ErrorsByOp& errors, const Check& check);
// A kill right before every N of every op, then seeded_kills kills at random moments of the
// run (seeded by the scenario's name); only the files are checked.
WalkFigures WalkCrashes(const Scenario& scenario, int seeded_kills, const Check& check);

// ---- Helpers for the checks --------------------------------------------------------------

// The lines of an INI text by section: "section\nkey" for each entry.
std::vector<std::string> IniKeys(const std::string& text);
// A settings file that a commit wrote whole: CR LF after every line, and every entry of the
// old file still there.
bool IniComplete(const std::string& text, const std::string& old_text);
// The settings file: the old one, the clean run's new one, or a whole new one that holds
// every entry of the old (a fault can change a run's course).
void CheckIni(const Tree& before, const Tree& clean, const Tree& after, const std::string& ini,
              const std::string& bak, Verdict& verdict);
// A file that must come out as it was or as the clean run left it.
void CheckOldOrNew(const Tree& before, const Tree& clean, const Tree& after, const std::string& path,
                   Verdict& verdict);
// A file that must come out as it was.
void CheckUnchanged(const Tree& before, const Tree& after, const std::string& path, Verdict& verdict);
std::string Get(const Tree& tree, const std::string& path);  // empty when missing
bool Has(const Tree& tree, const std::string& path);
