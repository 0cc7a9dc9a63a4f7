#include "setup/setup_rules.h"

#include "platform/files/files.h"
#include "platform/files/text_file.h"
#include "util/paths.h"
#include "util/strings.h"

namespace {

constexpr const char* kRulesFile = "SETUP.CFG";
// Only this much of an area or group name is looked at.
constexpr int kPatternWindow = 13;

// An empty line is a rule as well: its empty pattern matches nothing.
SetupRule ParseRule(const Text& line) {
    SetupRule rule;
    rule.group = UpperCase(WordAt(line, 1)) == "G";
    rule.pattern = UpperCase(WordAt(line, 2));
    rule.tag_file = UpperCase(WordAt(line, 3));
    return rule;
}

}  // namespace

int ReadSetupRules(SetupRuleSet& rules) {
    rules.SetupRules.clear();
    rules.SetupRulesCut = false;
    if (!FileExists(kRulesFile)) return kDosOk;
    TextFile file;
    // Gone or locked since the test: no rules, as when it was not there.
    if (TextOpenRead(kRulesFile, file) != kDosOk) return kDosOk;
    int status = kDosOk;
    Text line;
    while (status == kDosOk && !TextEof(file)) {
        status = TextReadLine(file, line);
        if (status != kDosOk) break;
        line = Trim(line);
        if (FirstChar(line) == '%') continue;
        if (rules.SetupRules.size() == static_cast<std::size_t>(kMaxSetupRules)) {
            rules.SetupRulesCut = true;
            break;
        }
        rules.SetupRules.push_back(ParseRule(line));
    }
    int closing = TextClose(file);
    if (status == kDosOk) status = closing;
    if (status != kDosOk) rules.SetupRules.clear();
    return status;
}

Text PatternWindow(const Text& name) { return UpperCase(Copy(name, 1, kPatternWindow)); }

bool PatternMatches(const Text& pattern, const Text& window) { return Pos(pattern, window) > 0; }
