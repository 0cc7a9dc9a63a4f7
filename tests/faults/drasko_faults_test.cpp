// The keyword converter under injected faults and crashes, over several files of a pattern.
// Whatever fails, the keyword file and every input stay as they were; every NEW file is the
// previous one or the whole new one, and a run that ends with exit code 0 has written every
// NEW file whole. Only a killed run may leave its temporary file behind.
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
        // Mixed line ends: begun with LF, written again with CR LF.
        {"work/THREE.TAG", "nothing\nto change\r\n"},
        // Conversions of an earlier run, replaced by this one.
        {"work/ONE.NEW", "an older conversion\r\n"},
        {"work/TWO.NEW", CrLfLines(many)},
    };
    return scenario;
}

bool IsNewFile(const std::string& path) { return path.size() > 4 && path.compare(path.size() - 4, 4, ".NEW") == 0; }

void DraskoCheck(const Tree& before, const Tree& clean, const RunRecord& run, Verdict& verdict) {
    const Tree& after = run.after;
    for (const auto& [path, bytes] : before)
        if (path.back() != '/' && !IsNewFile(path)) CheckUnchanged(before, after, path, verdict);
    for (const auto& [path, bytes] : clean) {
        if (!IsNewFile(path)) continue;
        CheckOldOrNew(before, clean, after, path, verdict);
        if (run.outcome.exit_code == 0 && Get(after, path) != bytes)
            verdict.lost.push_back(path + " is not whole after a run that ended well");
    }
    const bool killed = run.outcome.exit_code == 128 + 9;
    for (const auto& [path, bytes] : after) {
        if (!killed && path.find("/.quilo-") != std::string::npos)
            verdict.lost.push_back(path + " is left behind by a run that was not killed");
    }
}

TEST(DraskoFaults, EveryFailureOfEveryFileOperationLosesNothing) {
    ReportWalk("drasko fault walk", WalkFaults(DraskoScenario(), StandardErrors(), DraskoCheck));
}

TEST(DraskoCrashes, AKillAtAnyMomentLosesNothing) {
    ReportWalk("drasko crash walk", WalkCrashes(DraskoScenario(), 200, DraskoCheck));
}

}  // namespace
