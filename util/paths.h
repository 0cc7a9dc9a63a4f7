// Path and file-name helpers and the file existence test.
//
// A path is an optional drive and ":", directories, a name and an extension after the last
// "." of the name. Both "\" and "/" separate directories; the programs write "/". A leading
// drive such as "C:" is kept as part of the directory. Every part is kept whole: a name cut
// to DOS's 8.3 would name another file on a host with longer names.
#pragma once

#include <cstddef>
#include <string_view>

#include "platform/text/text.h"

struct PathParts {
    Text directory;  // with its trailing separator
    Text name;       // without extension
    Text extension;  // with its dot
};

// The directory is everything up to and including the last "\", "/" or ":"; the extension
// runs from the last "." after it; the name is the rest.
PathParts SplitPath(const Text& path);

Text NameExtOf(const Text& path);  // name and extension, without directory

// Paths that must name the file they are built for: a cut one would name another. Each
// gives false, and leaves result untouched, when the whole path does not fit a text.
//
// ChangeExtWhole: directory and name of path followed by ext, blanks removed from ext and a
// "." put in front when it does not begin with one. The old extension is dropped.
bool ChangeExtWhole(const Text& path, const Text& ext, Text& result);
// JoinPathWhole: directory followed by name.
bool JoinPathWhole(std::string_view directory, std::string_view name, Text& result);

// True when name is not empty, is no directory, and opens for reading (closed at once).
bool FileExists(const Text& name);

// Appends the host's separator "/" to a non-empty path that does not already end in "\"
// or "/".
template <std::size_t Max>
void AddBackslash(FixedText<Max>& path) {
    if (path.empty()) return;
    char last = path[path.size() - 1];
    if (last != '\\' && last != '/') path += '/';
}
