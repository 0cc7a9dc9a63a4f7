// The pop-up under injected faults and crashes: full runs with the message rewrite on and
// off, in learn mode, with a Del in the picker, and a second run over the backups of a first.
// Whatever fails, the message is the original, or the original (or its rewrite, with the
// original kept as .QLK) plus the whole tagline; QUILO.INI is the old or a whole new file
// with the old one as QUILO.BAK; every tagline file is the old or the new one, and so is the
// history of appended taglines, whose failed write is silent.
#include <gtest/gtest.h>

#include "tests/faults/fault_walk.h"
#include "tests/faults/walk_report.h"
#include "tests/support/key_script.h"
#include "tests/support/mailer_fixture.h"
#include "tests/support/popup_start.h"
#include "tests/support/program_run.h"

namespace {

const std::string kMessage = "tm/MSG1.TXT";
const std::string kBackup = "tm/MSG1.QLK";
const std::string kIni = "prog/QUILO.INI";
const std::string kIniBackup = "prog/QUILO.BAK";
const std::string kHistory = "prog/QUILO.HIS";

// Keys: a message box that a fault brings up takes a key of its own, so every script ends
// with two spare Enters, which a clean run leaves unread.
using Key::kEnter, Key::kDown, Key::kUp, Key::kDel;
const std::string kSpare = "\r\r";

std::string MessageInfo() {
    MessageInfoFields fields;
    fields.message_file = "{ROOT}/" + kMessage;
    return MessageInfoText(fields);
}

struct QuiloCase {
    std::string name;
    std::vector<std::string> settings;  // entries of [Settings] after TermailPath
    std::vector<std::string> more_ini;  // lines after [Settings]
    std::string keys;
    bool msg_scan;
    Tree extra;  // more files, or files in place of the usual ones
    std::string meanwhile_at = {};  // see Scenario
    Tree meanwhile = {};
};

Scenario QuiloScenario(const QuiloCase& c) {
    Scenario scenario;
    scenario.name = "quilo " + c.name;
    scenario.program = "quilo";
    scenario.cwd = "";
    scenario.keys = c.keys + kSpare;
    std::vector<std::string> ini{"AddToTearline=tear"};
    ini.insert(ini.end(), c.settings.begin(), c.settings.end());
    ini.insert(ini.end(), c.more_ini.begin(), c.more_ini.end());
    scenario.files = {
        {kIni, PopupIniText("{ROOT}/tm/", ini)},
        {"prog/QUILO.TAG", CrLfLines({"First tagline for {FIRSTNAME}", "Second tagline", "", "Third tagline"})},
        {"prog/SMILE.TXT", CrLfLines({":-)", ";-)"})},
        {kHistory, CrLfLines({"Second tagline", "An older one"})},
        {"tm/MSGINFO.SYS", MessageInfo()},
        // The first line has a macro and the third a marker, so that the rewrite changes both.
        {kMessage, CrLfLines({"Hello {FIRSTNAME},", "", "a secret /R line", "Jan"})},
    };
    for (const auto& [path, bytes] : c.extra) scenario.files[path] = bytes;
    scenario.meanwhile_at = c.meanwhile_at;
    scenario.meanwhile = c.meanwhile;
    return scenario;
}

// The line end of the walks' messages: CR LF, else LF, else CR.
std::string LineEndOf(const std::string& message) {
    if (message.find("\r\n") != std::string::npos) return "\r\n";
    return message.find('\n') != std::string::npos ? "\n" : "\r";
}

// A whole appended block: a line end, the tagline's lines behind the marker, the tearline,
// each line ended by end. A block cut anywhere lacks its tearline or the line end after it.
bool WholeTaglineBlock(const std::string& block, const std::string& end) {
    const std::string tearline = "___ QUILO 1.12 tear" + end;
    if (block.rfind(end + ".!. ", 0) != 0 || block.size() < tearline.size()) return false;
    if (block.compare(block.size() - tearline.size(), tearline.size(), tearline) != 0) return false;
    for (std::size_t at = end.size(); at < block.size() - tearline.size();) {
        std::size_t line_end = block.find(end, at);
        if (block.compare(at, 4, ".!. ") != 0 || line_end == std::string::npos) return false;
        at = line_end + end.size();
    }
    return true;
}

bool IsTaglineFile(const std::string& path) {
    return path.size() > 4 && path.compare(path.size() - 4, 4, ".TAG") == 0;
}

Check QuiloCheck(bool msg_scan) {
    return [msg_scan](const Tree& before, const Tree& clean, const RunRecord& run, Verdict& verdict) {
        const Tree& after = run.after;
        const std::string original = Get(before, kMessage);
        const std::string end = LineEndOf(original);
        const std::string final_message = Get(clean, kMessage);
        // The rewritten body, as the clean run left it before its block.
        const std::string body = final_message.substr(0, final_message.find(end + ".!. "));
        auto with_block = [&end](const std::string& message, const std::string& start) {
            return message.size() > start.size() && message.compare(0, start.size(), start) == 0 &&
                   WholeTaglineBlock(message.substr(start.size()), end);
        };
        if (!Has(after, kMessage)) {
            verdict.lost.push_back(kMessage + " is missing" +
                                   std::string(Get(after, kBackup) == original ? " (it stands as MSG1.QLK)" : ""));
        } else {
            const std::string message = Get(after, kMessage);
            const bool whole_original = message == original || with_block(message, original);
            // The rewrite takes the message's place only with the whole tagline in it.
            const bool rewritten = msg_scan && with_block(message, body);
            if (rewritten && !whole_original && Get(after, kBackup) != original)
                verdict.lost.push_back("the message is rewritten, but MSG1.QLK does not hold the original");
            if (!whole_original && !rewritten)
                verdict.lost.push_back(kMessage + " is neither the original nor it with a whole tagline: " + message);
        }
        CheckIni(before, clean, after, kIni, kIniBackup, verdict);
        for (const auto& [path, bytes] : before)
            if (IsTaglineFile(path)) CheckOldOrNew(before, clean, after, path, verdict);
        // A fault can change the tagline chosen (a file taken as missing): the history then
        // holds that one, on a whole line after the old ones.
        const std::string old_history = Get(before, kHistory), history = Get(after, kHistory);
        const std::string added = history.substr(std::min(history.size(), old_history.size()));
        const bool one_more = history.rfind(old_history, 0) == 0 && added.size() > 2 &&
                              added.find("\r\n") == added.size() - 2;
        if (history != old_history && history != Get(clean, kHistory) && !one_more)
            verdict.lost.push_back(kHistory + " is neither the old file nor it with one more line: " +
                                   history);
        CheckUnchanged(before, after, "prog/SMILE.TXT", verdict);
        CheckUnchanged(before, after, "tm/MSGINFO.SYS", verdict);
        if (Has(before, "tm/TM.CFG")) CheckUnchanged(before, after, "tm/TM.CFG", verdict);

        // Silent by design: a file that cannot be opened is taken as missing (the
        // random-lines file and the area's tagline file then fall back as for a missing one);
        // a failed settings commit and a failed tagline save leave the old file without a
        // word; a failed rewrite leaves the original to take the tagline.
        if (run.fault.rfind("open:", 0) == 0) {
            verdict.silent_by_rule = verdict.lost.empty();
            verdict.silent_reason = "a file that cannot be opened is taken as missing";
            return;
        }
        bool silent = true;
        std::map<std::string, bool> reasons;
        // The file the run found stays: the old one, or the one the set-up run wrote.
        const bool ini_kept = Get(after, kIni) == Get(before, kIni) ||
                              (Get(after, kIni) != Get(clean, kIni) && IniComplete(Get(after, kIni), Get(before, kIni)));
        const bool message_kept = with_block(Get(after, kMessage), original);
        std::map<std::string, bool> paths;
        for (const auto& [path, bytes] : after) paths[path] = true;
        for (const auto& [path, bytes] : clean) paths[path] = true;
        for (const auto& [path, unused] : paths) {
            if (path.find("QUILO.TMP") != std::string::npos || path.find("QUILO.MSG") != std::string::npos ||
                path.find("/.quilo-") != std::string::npos)
                continue;
            if (Has(after, path) == Has(clean, path) && Get(after, path) == Get(clean, path)) continue;
            if ((path == kIni || path == kIniBackup) && ini_kept) {
                reasons["the settings commit failed, the old QUILO.INI stays"] = true;
            } else if (IsTaglineFile(path) && Get(after, path) == Get(before, path)) {
                reasons["the tagline save failed, the old file stays"] = true;
            } else if (path == kHistory && Get(after, path) == Get(before, path)) {
                reasons["the history write failed, the old QUILO.HIS stays"] = true;
            } else if ((path == kMessage || path == kBackup) && message_kept) {
                reasons["the rewrite failed, the tagline went to the original"] = true;
            } else {
                silent = false;
            }
        }
        verdict.silent_by_rule = silent;
        for (const auto& [reason, unused] : reasons)
            verdict.silent_reason += (verdict.silent_reason.empty() ? "" : "; ") + reason;
    };
}

std::vector<QuiloCase> QuiloCases() {
    return {
        {"with the rewrite", {"MsgScan=TRUE", "LearnMode=FALSE"}, {}, kEnter, true, {}},
        {"without the rewrite", {"MsgScan=FALSE", "LearnMode=FALSE"}, {}, kEnter, false, {}},
        {"in learn mode",
         {"MsgScan=TRUE", "LearnMode=TRUE"},
         {"[Group]", "FIDONET=FUN.TAG"},
         kEnter,
         true,
         {{"prog/FUN.TAG", CrLfLines({"Fun for {FIRSTNAME}", "More fun"})}}},
        // Del on the second tagline, Yes at the question (the file is written at once), then the
        // first one is chosen.
        {"with a Del", {"MsgScan=FALSE", "LearnMode=FALSE"}, {}, kDown + kDel + kEnter + kUp + kEnter, false, {}},
        // Files made on Linux: the message rewritten and the tagline file saved after a Del
        // keep their LF line ends.
        {"on files with LF line ends",
         {"MsgScan=TRUE", "LearnMode=FALSE"},
         {},
         kDown + kDel + kEnter + kUp + kEnter,
         true,
         {{kMessage, "Hello {FIRSTNAME},\n\na secret /R line\nJan\n"},
          {"prog/QUILO.TAG", "First tagline for {FIRSTNAME}\nSecond tagline\n\nThird tagline\n"}}},
        // Another run saves the tagline file, the settings and the history while this one
        // waits right before its save after a Del (its first create: the tagline file's
        // lock): this run's changes go over the other's, which stay.
        {"over another run's saves meanwhile",
         {"MsgScan=FALSE", "LearnMode=TRUE"},
         {},
         kDown + kDel + kEnter + kUp + kEnter,
         false,
         {},
         "create:1",
         {{"prog/QUILO.TAG",
           CrLfLines({"First tagline for {FIRSTNAME}", "Second tagline", "", "Third tagline, edited meanwhile"})},
          {kIni, CrLfLines({"[Settings]", "TermailPath={ROOT}/tm/", "AddToTearline=tear", "MsgScan=FALSE",
                            "LearnMode=TRUE", "[Echo]", "LOCAL=QUILO.TAG"})},
          {kHistory, CrLfLines({"Second tagline", "An older one", "Third tagline"})}}},
        // A second run: the backups of the first are there and are replaced.
        {"over the backups of a run before",
         {"MsgScan=TRUE", "LearnMode=TRUE"},
         {},
         kEnter,
         true,
         {{kIniBackup, CrLfLines({"[Settings]", "Old=1"})}, {kBackup, CrLfLines({"an older message"})}}},
        // TM.CFG changed since the stored fingerprint: Yes starts the set-up program (which runs
        // without the switch), its QUILO.INI is read again, and the run goes on.
        {"after the set-up run for a changed TM.CFG",
         {"MsgScan=TRUE", "LearnMode=TRUE", "TerMailCRC=1"},
         {},
         "Y" + kEnter,
         true,
         {{"tm/TM.CFG", TermailConfigText(SampleMailerConfig())}}},
    };
}

TEST(QuiloFaults, EveryFailureOfEveryFileOperationLosesNothing) {
    WalkEveryCase("quilo fault walk", QuiloCases(), QuiloScenario,
                  [](const Scenario& scenario, const QuiloCase& c) {
                      return WalkFaults(scenario, StandardErrors(), QuiloCheck(c.msg_scan));
                  });
}

TEST(QuiloCrashes, AKillAtAnyMomentLosesNothing) {
    WalkEveryCase("quilo crash walk", QuiloCases(), QuiloScenario,
                  [](const Scenario& scenario, const QuiloCase& c) {
                      return WalkCrashes(scenario, 30, QuiloCheck(c.msg_scan));
                  });
}

// A read that fails is an error, never the end of the file: over a message that ends with an
// origin line (left alone by a clean run), a failed read of MSGINFO.SYS taken as its end
// would report a file of the wrong format and end as a success, and one of the message scan
// would miss the origin line and append a tagline. Every failed read either changes nothing
// the clean run did not, without a word, or ends the run with a report and every file as it
// was.
TEST(QuiloFaults, AFailedReadOfTheMessageFilesIsReportedAndChangesNothing) {
    QuiloCase c = QuiloCases()[0];
    c.extra = {{kMessage, CrLfLines({"Hello {FIRSTNAME},", "", "Jan", " * Origin: The Point (2:280/1234)"})}};
    const Scenario scenario = QuiloScenario(c);
    const Tree before = FilesBefore(scenario);
    const RunRecord clean = RunScenario(scenario, "", -1, true);
    ASSERT_EQ(clean.outcome.exit_code, 0);
    ASSERT_EQ(Get(clean.after, kMessage), Get(before, kMessage));
    const long reads = clean.counts.at("read");
    ASSERT_GT(reads, 2);
    for (long n = 1; n <= reads; ++n) {
        const std::string fault = "read:" + std::to_string(n) + ":100";
        const RunRecord run = RunScenario(scenario, fault);
        // (A failed read of the settings commit's comparison only costs a backup of the same
        // text: QUILO.BAK is not looked at.)
        const Tree& expected = run.outcome.exit_code == 0 ? clean.after : before;
        if (run.outcome.exit_code == 0)
            EXPECT_EQ(run.outcome.err, "") << fault;
        else
            EXPECT_TRUE(NamesFailure(run.outcome.err)) << fault << ": " << run.outcome.err;
        for (const std::string& path : {kMessage, kIni, kHistory, std::string("tm/MSGINFO.SYS")})
            EXPECT_EQ(Get(run.after, path), Get(expected, path)) << fault << ": " << path;
    }
}

}  // namespace
