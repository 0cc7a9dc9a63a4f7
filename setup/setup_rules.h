// The rules of SETUP.CFG: which tagline file an area or a group of areas gets.
#pragma once

#include <vector>

#include "platform/text/text.h"

constexpr int kMaxSetupRules = 100;

// One line of SETUP.CFG: "G" (any case) in word 1 makes a group rule; word 2 is the
// pattern and word 3 the tagline file, both kept upper-cased.
struct SetupRule {
    bool group = false;
    Text pattern;
    Text tag_file;
};

// The rules in file order, at most kMaxSetupRules of them.
struct SetupRuleSet {
    std::vector<SetupRule> SetupRules;
    // More lines than rules were in the file; those after the 100th are not in SetupRules.
    bool SetupRulesCut = false;
};

// Fills the rules from SETUP.CFG in the current directory, in file order: every line
// trimmed of blanks that does not then begin with "%". No file means no rules. Returns 0,
// or the DOS error of a failed read (the rules are then empty).
int ReadSetupRules(SetupRuleSet& rules);

// What a pattern is looked for in: the first 13 characters of the name, upper-cased.
Text PatternWindow(const Text& name);
// The pattern (upper-cased, as the rules hold it) occurs in the window of a name. An empty
// pattern matches nothing.
bool PatternMatches(const Text& pattern, const Text& window);
