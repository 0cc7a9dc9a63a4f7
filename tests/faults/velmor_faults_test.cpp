// The sorter under injected faults and crashes: inputs merged into a new output file, into an
// existing one, in several runs of one large input, and a single run that takes the output
// name. Whatever fails, every input stays as it was, and the output file is the former one or
// a whole new one; the lock, the new output written beside the old and its rename are steps
// of the walk like every other.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <random>
#include <set>
#include <sstream>

#include "tests/faults/fault_walk.h"
#include "tests/faults/walk_report.h"
#include "tests/support/program_run.h"

namespace {

const std::string kOutput = "work/OUT.TAG";

std::string Upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// The lines of a tagline file as the sorter compares them: letters without case, blank
// lines left out.
std::set<std::string> SortedLines(const std::string& text) {
    std::set<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        while (!line.empty() && line.back() == ' ') line.pop_back();
        if (!line.empty()) lines.insert(Upper(line));
    }
    return lines;
}

// 12000 lines with duplicates in other letter cases: more than one chunk of 10000.
std::string LargeInput() {
    std::vector<std::string> lines;
    for (int i = 0; i < 11000; ++i) lines.push_back("Tagline number " + std::to_string(i * 7919 % 11000));
    for (int i = 0; i < 1000; ++i) lines.push_back("TAGLINE NUMBER " + std::to_string(i * 3));
    std::shuffle(lines.begin(), lines.end(), std::mt19937(7));
    return CrLfLines(lines);
}

struct VelmorCase {
    std::string name;
    std::vector<std::string> args;
    Tree files;
    std::string memory;  // QUILO_MEMORY: a budget small enough for the run in pieces
};

Scenario VelmorScenario(const VelmorCase& c) {
    Scenario scenario;
    scenario.name = "velmor " + c.name;
    scenario.program = "velmor";
    scenario.cwd = "work";
    scenario.args = c.args;
    scenario.files = c.files;
    scenario.files["work/"] = "";
    if (!c.memory.empty()) scenario.env.push_back({"QUILO_MEMORY", c.memory});
    return scenario;
}

// Every line of lines is one of whole, as the sorter compares them.
bool LinesWithin(const std::string& lines, const std::string& whole) {
    const std::set<std::string> have = SortedLines(whole);
    for (const std::string& line : SortedLines(lines))
        if (have.count(line) == 0) return false;
    return true;
}

bool EndsWithLineEnd(const std::string& text) {
    return !text.empty() && (text.back() == '\n' || text.back() == '\r');
}

// The output file takes its new contents in one step: at every moment it is the former one
// (or missing, when there was none) or a whole new one. A kill cannot change the run's course,
// so the new one is then the clean run's; a failure can (an input that did not open is
// skipped), so the new one is then whole: a sorted file that holds every line of the former
// output file and only lines of the clean run's output.
void VelmorCheck(const Tree& before, const Tree& clean, const RunRecord& run, Verdict& verdict) {
    const Tree& after = run.after;
    for (const auto& [path, bytes] : before)
        if (path != kOutput && path.back() != '/') CheckUnchanged(before, after, path, verdict);
    const bool existed = Has(before, kOutput);
    const std::string former = Get(before, kOutput);
    const std::string output = Get(after, kOutput);
    const std::string new_output = Get(clean, kOutput);
    if (!Has(after, kOutput)) {
        if (existed) verdict.lost.push_back("the former output file is missing");
        return;
    }
    if ((existed && output == former) || output == new_output) return;
    const bool killed = run.outcome.exit_code == 128 + SIGKILL;
    if (!killed && EndsWithLineEnd(output) && LinesWithin(former, output) && LinesWithin(output, new_output))
        return;
    verdict.lost.push_back("the output file is neither the former one nor a whole new one: it holds " +
                           std::to_string(output.size()) + " bytes");
}

std::vector<VelmorCase> VelmorCases() {
    const std::string a = CrLfLines({"Zulu", "alpha", "", "Bravo  ", "ALPHA", "charlie"});
    const std::string b = CrLfLines({"delta", "Alpha", "echo\tfox", "bravo"});
    const std::string former = CrLfLines({"Alpha", "Kilo", "Lima"});
    return {
        {"into a new output file", {"A.TAG", "B.TAG", "OUT.TAG"}, {{"work/A.TAG", a}, {"work/B.TAG", b}}, ""},
        {"into an existing output file",
         {"*.TAG", "OUT.TAG"},
         {{"work/A.TAG", a}, {"work/B.TAG", b}, {kOutput, former}},
         ""},
        {"in several runs into an existing output file",
         {"BIG.TAG", "A.TAG", "OUT.TAG"},
         {{"work/BIG.TAG", LargeInput()}, {"work/A.TAG", a}, {kOutput, former}},
         ""},
        {"in a single run that takes the output name", {"A.TAG", "OUT.TAG"}, {{"work/A.TAG", a}}, ""},
        {"into an existing output file of LF line ends",
         {"A.TAG", "B.TAG", "OUT.TAG"},
         {{"work/A.TAG", a}, {"work/B.TAG", "delta\nAlpha\nbravo\n"}, {kOutput, "Alpha\nKilo\nLima\n"}},
         ""},
        // Read in pieces, its chunks sorted a few at a time, the run files merged from the
        // work directory.
        {"in pieces, in several runs into an existing output file",
         {"BIG.TAG", "A.TAG", "OUT.TAG"},
         {{"work/BIG.TAG", LargeInput()}, {"work/A.TAG", a}, {kOutput, former}},
         "64K"},
        {"in pieces into a new output file", {"A.TAG", "B.TAG", "OUT.TAG"}, {{"work/A.TAG", a}, {"work/B.TAG", b}}, "64K"},
    };
}

TEST(VelmorFaults, EveryFailureOfEveryFileOperationLosesNothing) {
    WalkEveryCase("velmor fault walk", VelmorCases(), VelmorScenario,
                  [](const Scenario& scenario, const VelmorCase&) {
                      return WalkFaults(scenario, StandardErrors(), VelmorCheck);
                  });
}

TEST(VelmorCrashes, AKillAtAnyMomentLosesNothing) {
    WalkEveryCase("velmor crash walk", VelmorCases(), VelmorScenario,
                  [](const Scenario& scenario, const VelmorCase&) {
                      return WalkCrashes(scenario, 40, VelmorCheck);
                  });
}

}  // namespace
