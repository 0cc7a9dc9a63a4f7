// The taglines appended to messages lately, kept across runs in QUILO.HIS beside QUILO.INI:
// a tagline file, oldest first, of at most kHistoryLength lines. The random pick avoids them
// while other taglines are left. The history is a convenience: a file that cannot be read
// counts as empty, and a write that fails leaves the old file and says nothing.
#pragma once

#include <string>
#include <vector>

#include "platform/text/text.h"

constexpr int kHistoryLength = 50;

// Beside the settings file: its name with the extension HIS.
Text HistoryFilePath();

// The history, read from its file at the first use in a run.
const std::vector<Text>& RecentTaglines();

// What two texts share when they are one tagline: upper-cased, blanks at both ends left out.
std::string TaglineKey(const Text& tagline);
bool SameTagline(const Text& a, const Text& b);

bool RecentlyUsed(const Text& tagline);

// Adds tagline as the newest, drops the oldest beyond kHistoryLength and adds it to the file
// as it stands then, so that the taglines other runs added meanwhile stay.
void RememberAppendedTagline(const Text& tagline);
