// The set-up program under injected faults and crashes: the update mode that the pop-up
// starts, and the interactive run that hooks the pop-up into TM.CFG, with and without the
// backup of an earlier hook. Whatever fails, QUILO.INI is the old or a whole new file with the
// old one as QUILO.BAK, TM.CFG is the old or the hooked file, and a hooked TM.CFG has the old
// one beside it as QUILO.CFG.
#include <gtest/gtest.h>

#include "tests/faults/fault_walk.h"
#include "tests/faults/walk_report.h"
#include "tests/support/mailer_fixture.h"
#include "tests/support/program_run.h"

namespace {

const std::string kIni = "prog/QUILO.INI";
const std::string kIniBackup = "prog/QUILO.BAK";
const std::string kTmCfg = "mail/TM.CFG";
const std::string kQuiloCfg = "mail/QUILO.CFG";
const std::string kRules = "work/SETUP.CFG";

struct SetupCase {
    std::string name;
    std::vector<std::string> args;
    std::string keys;
    Tree extra;
};

Scenario SetupScenario(const SetupCase& c) {
    Scenario scenario;
    scenario.name = "setup " + c.name;
    scenario.program = "setup";
    scenario.cwd = "work";
    scenario.args = c.args;
    scenario.keys = c.keys;
    scenario.files = {
        {kIni, CrLfLines({"[Settings]", "TermailPath={ROOT}/mail/", "YourTown=Tilburg", "YourCountry=The Netherlands",
                          "HomePage=http://example.nl/", "", "[Echo]", "NL.CHAT=CHAT.TAG"})},
        {kTmCfg, TermailConfigText(SampleMailerConfig())},
        {kRules, CrLfLines({"% rules", "G FIDO FIDO.TAG", "E GARDEN GARDEN.TAG", "G LOCAL LOCAL.TAG"})},
    };
    for (const auto& [path, bytes] : c.extra) scenario.files[path] = bytes;
    return scenario;
}

void SetupCheck(const Tree& before, const Tree& clean, const RunRecord& run, Verdict& verdict) {
    const Tree& after = run.after;
    CheckIni(before, clean, after, kIni, kIniBackup, verdict);
    CheckOldOrNew(before, clean, after, kTmCfg, verdict);
    CheckUnchanged(before, after, kRules, verdict);
    const std::string old_config = Get(before, kTmCfg);
    const bool hooked = Has(after, kTmCfg) && Get(after, kTmCfg) != old_config;
    if (hooked && Get(after, kQuiloCfg) != old_config)
        verdict.lost.push_back("TM.CFG is hooked, but QUILO.CFG does not hold the old one");
    if (Has(after, kQuiloCfg) && Get(after, kQuiloCfg) != old_config && Get(after, kQuiloCfg) != Get(before, kQuiloCfg))
        verdict.lost.push_back("QUILO.CFG is neither the old TM.CFG nor the backup before: " + Get(after, kQuiloCfg));

    // Silent by the rules: SETUP.CFG that cannot be opened is taken as missing (no rules); a
    // failed settings commit leaves the old file without a word.
    if (run.fault.rfind("open:", 0) == 0) {
        verdict.silent_by_rule = verdict.lost.empty();
        verdict.silent_reason = "a file that cannot be opened is taken as missing";
        return;
    }
    bool silent = Get(after, kIni) == Get(before, kIni);
    for (const std::string& path : {kTmCfg, kQuiloCfg, kRules})
        silent = silent && Has(after, path) == Has(clean, path) && Get(after, path) == Get(clean, path);
    verdict.silent_by_rule = silent;
    verdict.silent_reason = "the settings commit failed, the old QUILO.INI stays";
}

std::vector<SetupCase> SetupCases() {
    return {
        {"in update mode", {"74185296374"}, "", {}},
        // Town and country confirmed (the home page is set), then the hook.
        {"hooking the pop-up in", {}, "YYY", {}},
        {"hooking it in again", {}, "YYY", {{kQuiloCfg, CrLfLines({"% the hook before"})}}},
    };
}

TEST(SetupFaults, EveryFailureOfEveryFileOperationLosesNothing) {
    WalkEveryCase("setup fault walk", SetupCases(), SetupScenario,
                  [](const Scenario& scenario, const SetupCase&) {
                      return WalkFaults(scenario, StandardErrors(), SetupCheck);
                  });
}

TEST(SetupCrashes, AKillAtAnyMomentLosesNothing) {
    WalkEveryCase("setup crash walk", SetupCases(), SetupScenario,
                  [](const Scenario& scenario, const SetupCase&) {
                      return WalkCrashes(scenario, 40, SetupCheck);
                  });
}

}  // namespace
