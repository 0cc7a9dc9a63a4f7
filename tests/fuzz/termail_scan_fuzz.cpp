// The set-up program's scan on fuzzed TM.CFG, SETUP.CFG and QUILO.INI files, against the
// scan's rules followed step by step on the INI store's rules carried out literally (the
// settings tests' linear model): the same rules are read, the same colours set, and the
// committed settings file holds exactly the linear store's lines, and loads again as such.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>
#include <vector>

#include "settings/ini_store.h"
#include "settings/settings.h"
#include "setup/setup_rules.h"
#include "setup/termail_scan.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/settings/ini_linear_model.h"
#include "util/strings.h"

namespace {

// One line of SETUP.CFG: the first word, G in either case, makes it a group rule, and the next two
// words are kept in upper case.
struct PlainRule {
    bool group = false;
    Text pattern, tag_file;
};

// A null bytes stands for a missing SETUP.CFG and gives no rules. Lines whose first non-blank is %
// are skipped, but an empty line is kept as a rule with an empty pattern: it matches nothing, yet
// counts towards the hundred.
std::vector<PlainRule> PlainRules(const std::string* bytes, bool& cut) {
    std::vector<PlainRule> rules;
    cut = false;
    if (bytes == nullptr) return rules;
    for (const std::string& read : TaglineRuleLines(*bytes)) {
        Text line = Trim(Text(read), ' ');
        if (!line.empty() && line[0] == '%') continue;
        // Tested after the comment skip and before the push, so exactly 100 rules, even with %
        // lines after them, leave cut false; only a 101st rule sets it.
        if (rules.size() == 100) {
            cut = true;
            break;
        }
        rules.push_back({UpperCase(WordAt(line, 1)) == "G", UpperCase(WordAt(line, 2)),
                         UpperCase(WordAt(line, 3))});
    }
    return rules;
}

// The pattern, already in upper case, may stand anywhere in the first 13 characters of the name:
// CHAT matches MyChatArea. A pattern longer than 13 characters can never match, and the empty one
// is ruled out first.
bool Matches(const Text& pattern, const Text& name) {
    return !pattern.empty() && Pos(pattern, UpperCase(Copy(name, 1, 13))) > 0;
}

// Only the first letters count, in either case, so DESCRIPTION passes for DESC, while a line with
// a blank in front does not.
bool Starts(const Text& line, const char* keyword) {
    std::string_view word(keyword);
    return UpperCase(Copy(line, 1, static_cast<int>(word.size()))) == word;
}

std::int32_t Colour(const Text& word) {
    std::int32_t value = 0;
    return ConvertIniInteger(word, value) ? value : 0;
}

// The colours here are what the settings must still hold after a scan that meets no COLORS line.
struct PlainScan {
    LinearIni ini;
    std::int32_t rev = 23, rev_high = 27, rev_bar = 7;
};

// The store refuses texts its file cannot hold; a lone LF in a TM.CFG line is one.
void Write(PlainScan& scan, const Text& section, const Text& key, const Text& value) {
    if (IniFileCannotHold(section) || IniFileCannotHold(key) || IniFileCannotHold(value)) return;
    scan.ini.Write(section, key, value);
}

// The scan's plain steps, one after the other.
void ScanPlainly(PlainScan& scan, const std::vector<std::string>& read,
                 const std::vector<PlainRule>& rules) {
    std::vector<Text> lines(read.begin(), read.end());
    // A USER near the end of the file reaches past the last line; the lines it lacks read as empty
    // texts.
    auto line_at = [&](std::size_t i) { return i < lines.size() ? lines[i] : Text(); };
    auto value_of = [](const Text& line) { return Copy(line, 13, 255); };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        Text line = lines[i];
        if (Starts(line, "COLORS")) {
            // Counted after the keyword: COLORS 1 2 3 4 5 6 7 8 9 gives rev 3, rev_high 8 and
            // rev_bar 9. A later COLORS line sets all three again.
            Text words = Trim(Copy(line, 7, 255), ' ');
            scan.rev = Colour(WordAt(words, 3));
            scan.rev_high = Colour(WordAt(words, 8));
            scan.rev_bar = Colour(WordAt(words, 9));
            continue;
        }
        if (Starts(line, "USER")) {
            Text section = "User_" + WordAt(line, 2);
            Write(scan, section, "Name", value_of(line_at(i + 1)));
            Write(scan, section, "Address", value_of(line_at(i + 2)));
            Write(scan, section, "Email", value_of(line_at(i + 10)));
            i += 10;
            line = line_at(i);
        }
        if (!Starts(line, "DESC")) continue;
        Text area = WordAt(line, 2);
        Text group = WordAt(line, 4);
        // Rules apply in file order and each match writes again, so the last one that matches
        // decides. A group rule is tried on the area as well, since only the group test looks at
        // rule.group.
        for (const PlainRule& rule : rules) {
            if (rule.group && Matches(rule.pattern, group)) Write(scan, "Group", group, rule.tag_file);
            if (Matches(rule.pattern, area)) {
                Text current = scan.ini.Read("Echo", area, "");
                // A tag file that differs from the rule's only in case keeps its spelling: Fun.tag
                // stays under a rule for FUN.TAG.
                Write(scan, "Echo", area, UpperCase(current) == rule.tag_file ? current : rule.tag_file);
            }
            // Inside the loop on purpose of the order: without rules no default is written, and a
            // default set after the first rule can still be replaced by a later group rule.
            if (scan.ini.Read("Group", group, "").empty()) Write(scan, "Group", group, "QUILO.TAG");
        }
    }
    const char* const zones[][2] = {{"1", "Usa"},    {"2", "Europe"}, {"3", "Australia"},
                                    {"4", "Latin America"}, {"5", "Africa"}, {"6", "Asia"},
                                    {"77", "LifeNet"}, {"115", "PascalNet"}};
    // Written after all lines and without a look at what is there, so a loaded entry for zone 1
    // ends as Usa.
    for (const auto& zone : zones) Write(scan, "Zones", zone[0], zone[1]);
}

// TerMail lines that the scan looks at, so that the fuzzer finds them at once.
std::string ConfigText(FuzzedDataProvider& data) {
    // The last three do not begin with a keyword, and in SETUP.CFG, which is made here too, the
    // one with % is a comment. The index drawn below must stay within these nine.
    static const char* const kStarts[] = {"COLORS ", "colors", "USER ", "user", "DESC ", "desc",
                                          "AfterEdit ", "% DESC ", " DESC "};
    std::string text;
    int lines = data.ConsumeIntegralInRange(0, 40);
    for (int i = 0; i < lines; ++i) {
        if (data.ConsumeBool()) text += kStarts[data.ConsumeIntegralInRange<std::size_t>(0, 8)];
        text += data.ConsumeRandomLengthString(120);
        text += data.ConsumeIntegralInRange(0, 9) == 0 ? "\r" : "\r\n";
    }
    return text;
}

}  // namespace

// The order of the draws decides what each input byte means, so moving one changes what saved
// inputs test. The directory is cleared first, or a QUILO.INI of the input before could be read
// when this one has none.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    FuzzedDataProvider data(bytes, size);
    const std::string& directory = FuzzDirectory();
    ClearFuzzDirectory();
    SetupRun run;
    run.settings.SettingsFile = Text(directory + "QUILO");

    bool with_rules = data.ConsumeIntegralInRange(0, 7) != 0;
    bool with_ini = data.ConsumeBool();
    std::string rules_file = ConfigText(data);
    std::string ini_file = with_ini ? data.ConsumeRandomLengthString(2048) : std::string();
    std::string config = ConfigText(data);
    // Raw bytes reach line forms that ConfigText does not build. This draw takes all that is left,
    // so it has to be the last.
    if (data.ConsumeBool()) config += data.ConsumeRemainingBytesAsString();

    WriteFuzzFile(directory + "TM.CFG", config);
    if (with_rules) WriteFuzzFile(directory + "SETUP.CFG", rules_file);
    PlainScan plain;
    if (with_ini) {
        WriteFuzzFile(directory + "QUILO.INI", ini_file);
        plain.ini.Load(ini_file);
    }

    bool plain_cut = false;
    std::vector<PlainRule> rules = PlainRules(with_rules ? &rules_file : nullptr, plain_cut);
    FUZZ_CHECK(ReadSetupRules(run.rules) == 0, "the rules are read");
    const std::vector<SetupRule>& read = run.rules.SetupRules;
    // The counts are compared first because the loop below uses the same index for both lists.
    FUZZ_CHECK(read.size() == rules.size() && run.rules.SetupRulesCut == plain_cut,
               std::to_string(read.size()) + " rules for " + std::to_string(rules.size()));
    for (std::size_t i = 0; i < read.size(); ++i) {
        const SetupRule& rule = read[i];
        FUZZ_CHECK(rule.group == rules[i].group && rule.pattern == rules[i].pattern &&
                       rule.tag_file == rules[i].tag_file,
                   "rule " + std::to_string(i + 1) + " [" + Readable(rule.pattern.Str()) + "] [" +
                       Readable(rule.tag_file.Str()) + "]");
    }

    std::string failure;
    FUZZ_CHECK(ScanTermailConfig(run, Text(directory), failure) == 0, failure);
    // Works on the same config bytes and on top of the INI text loaded above, so both sides start
    // from the same entries.
    ScanPlainly(plain, TaglineRuleLines(config), rules);
    const SettingsRecord& settings = run.settings;
    FUZZ_CHECK(settings.Rev == plain.rev && settings.RevHigh == plain.rev_high &&
                   settings.RevBar == plain.rev_bar,
               "colours " + std::to_string(settings.Rev) + " " + std::to_string(settings.RevHigh) +
                   " " + std::to_string(settings.RevBar));

    FUZZ_CHECK(CommitIni(run.settings_file) == 0, "the settings file is written");
    std::string written;
    FUZZ_CHECK(ReadFuzzFile(directory + "QUILO.INI", written), "the settings file is there");
    // Compared byte for byte, so the order of the entries counts and not only their values.
    FUZZ_CHECK(written == plain.ini.FileText(), "written [" + Readable(written) + "]\nexpected [" +
                                                    Readable(plain.ini.FileText()) + "]");
    // A fresh store, so that a text which is written but reads back as other lines shows up here.
    LinearIni reloaded;
    reloaded.Load(written);
    FUZZ_CHECK(reloaded.lines == plain.ini.lines, "the settings file loads again as written");
    return 0;
}
