// The keyword converter under injected faults and crashes, over several files of a pattern.
// Whatever fails, the keyword file and every input stay as they were; a run that ends with
// exit code 0 has written every NEW file whole.
#include <gtest/gtest.h>

#include "tests/faults/fault_walk.h"
#include "tests/faults/walk_report.h"
#include "tests/support/program_run.h"

namespace {

Scenario DraskoScenario() {
    Scenario scenario;
    scenario.name = "drasko over several files";
    scenario.program = "drasko";
    scenario.cwd = "work";
    scenario.args = {"KEYS", "*.TAG"};
    std::vector<std::string> many;
    for (int i = 0; i < 3000; ++i) many.push_back("teh line " + std::to_string(i) + " of recieve");
    scenario.files = {
        {"work/KEYS.CFG", CrLfLines({"% keywords", "teh the", "recieve receive", "; more", "dont don't"})},
        {"work/ONE.TAG", CrLfLines({"teh cat", "", "I dont recieve"})},
        {"work/TWO.TAG", CrLfLines(many)},
        {"work/THREE.TAG", CrLfLines({"nothing to change"})},
    };
    return scenario;
}

void DraskoCheck(const Tree& before, const Tree& clean, const RunRecord& run, Verdict& verdict) {
    const Tree& after = run.after;
    for (const auto& [path, bytes] : before)
        if (path.back() != '/') CheckUnchanged(before, after, path, verdict);
    // Only a finished run vouches for its NEW files; after a stop, a NEW file is as far as it
    // got.
    if (run.outcome.exit_code != 0) return;
    for (const auto& [path, bytes] : clean) {
        if (path.size() > 4 && path.compare(path.size() - 4, 4, ".NEW") == 0 && Get(after, path) != bytes)
            verdict.lost.push_back(path + " is not whole after a run that ended well");
    }
}

TEST(DraskoFaults, EveryFailureOfEveryFileOperationLosesNothing) {
    ReportWalk("drasko fault walk", WalkFaults(DraskoScenario(), StandardErrors(), DraskoCheck));
}

TEST(DraskoCrashes, AKillAtAnyMomentLosesNothing) {
    ReportWalk("drasko crash walk", WalkCrashes(DraskoScenario(), 200, DraskoCheck));
}

}  // namespace
