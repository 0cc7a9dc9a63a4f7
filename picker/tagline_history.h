// The taglines appended to messages lately, kept across runs in QUILO.HIS beside QUILO.INI:
// a tagline file, oldest first, of at most kHistoryLength lines. The random pick avoids them
// while other taglines are left. The history is a convenience: a file that cannot be read
// counts as empty, and a write that fails leaves the old file and says nothing.
#pragma once

#include <string>
#include <unordered_set>
#include <vector>

#include "platform/files/text_file.h"
#include "platform/text/text.h"

constexpr int kHistoryLength = 50;

// The history of a run, read from its file at the first use.
struct TaglineHistory {
    Text path;
    bool loaded = false;
    bool read_failed = false;    // then the file is not written: it would lose its rest
    std::vector<Text> taglines;  // oldest first
    std::unordered_set<std::string> keys;  // TaglineKey of each, for RecentlyUsed
};

// Beside the settings file: its name with the extension HIS.
Text HistoryFilePath(const Text& settings_file);

// The history kept beside the settings file, not read yet.
TaglineHistory HistoryBeside(const Text& settings_file);

const std::vector<Text>& RecentTaglines(TaglineHistory& history);

// What two texts share when they are one tagline: upper-cased, blanks at both ends left out.
std::string TaglineKey(const Text& tagline);
bool SameTagline(const Text& a, const Text& b);

bool RecentlyUsed(TaglineHistory& history, const Text& tagline);

// A history file's lines, oldest first, its newest kHistoryLength of them, and where asked
// the form of its line ends. False for a file that is there but cannot be read whole; a
// missing one is empty.
bool ReadHistoryFile(const Text& path, std::vector<Text>& lines, LineEnds* ends = nullptr);
// The newest line goes into the file as it stands now, by add, under the file's lock, so
// that the lines other runs added meanwhile stay. The whole file, or nothing: the old file
// stays when any step fails. A lock that must not be waited for or taken ends the run.
void AddToHistoryFile(const Text& path, const Text& newest,
                      void (*add)(std::vector<Text>& lines, const Text& newest));

// Adds tagline as the newest, drops the oldest beyond kHistoryLength and adds it to the file
// as it stands then, so that the taglines other runs added meanwhile stay.
void RememberAppendedTagline(TaglineHistory& history, const Text& tagline);
