// DOS path and file-name helpers and the file existence test.
//
// A path is an optional drive and ":", directories, a name of up to 8 characters and an
// extension of up to 3 after a ".". Both "\" and "/" separate directories; the programs
// write "/". A leading drive such as "C:" is kept as part of the directory.
#pragma once

#include <cstddef>

#include "platform/text.h"

using DirText = FixedText<67>;   // directory, with its trailing separator
using NameText = FixedText<8>;   // name without extension
using ExtText = FixedText<4>;    // extension with its dot

struct PathParts {
    DirText directory;
    NameText name;
    ExtText extension;
};

// The directory is everything up to and including the last "\", "/" or ":"; the extension
// runs from the last "." after it; the name is the rest. Longer parts are cut to 67, 8 and
// 4 characters.
PathParts SplitPath(const Text& path);

Text DirOf(const Text& path);      // with its trailing separator; empty when there is none
Text NameExtOf(const Text& path);  // name and extension, without directory
// Directory and name of path followed by ext: blanks removed from ext and a "." put in
// front when it does not begin with one. The old extension is dropped.
Text ChangeExt(const Text& path, const Text& ext);

// The full path of the running program.
Text ProgramFileName();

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
