// A run's work directory: made beside the file the run will write, so that a file made in it
// takes that file's name in one rename, with a name a user can read and type (a prefix and
// a number: the first free one from 1 on), exclusively and for its owner alone (mode 0700).
// Its files are made only new (never through a link), so nothing planted can be written
// through, and a name taken by anything else is passed over.
//
// Calling sequence: MakeWorkDirectory; files made with CreateWorkFile, read with
// OpenWorkFile; at the end RemoveWorkDirectory (every file in it goes) or, where its files
// are to stay, nothing: the directory stays as it is.
//
// While the run lives it holds a lock on the directory. A run that makes a work directory
// first removes those beside it whose run is gone (killed, or ended while keeping them); a
// run that an ending signal (SIGINT, SIGTERM, SIGHUP, SIGQUIT) ends removes its own, with
// every file in it, first.
#pragma once

#include <string>
#include <string_view>

#include "platform/files/untyped_file.h"

struct WorkDirectory {
    int handle = -1;        // the directory itself, open and locked while the run lives
    std::string name;       // the prefix and its number
    std::string host_path;  // where it stands
    // Its directory as a user names it: target's directory part as given ("" for the current
    // directory), or, where target is a link that is followed, the directory of the file it
    // names; with a trailing separator.
    std::string shown_directory;
};

// Makes a work directory named prefix and a number beside target (a DOS path: the file the
// run will write). 0 or the DOS error of the making.
int MakeWorkDirectory(std::string_view target, std::string_view prefix, WorkDirectory& work);

// A new file in it (never an existing one, never through a link), open for reading and
// writing, with the permissions a new file gets (the directory keeps others out while it is
// in there, and a file renamed out of it is an ordinary new file); 0 or the DOS error.
int CreateWorkFile(const WorkDirectory& work, std::string_view name, DosFile& file);
// One of its files, open for reading.
int OpenWorkFile(const WorkDirectory& work, std::string_view name, DosFile& file);

// Removes every file in it and the directory itself; 0, or the DOS error of what could not go.
int RemoveWorkDirectory(WorkDirectory& work);

// Another path removed as well when an ending signal removes the work directory (a lock file,
// a temporary file of the run); at most a few. ForgetOnEndSignal takes it back.
void RemoveOnEndSignal(const std::string& host_path);
void ForgetOnEndSignal(const std::string& host_path);
