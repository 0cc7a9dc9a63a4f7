// A test that takes a permission away (a file made unreadable, a directory made read-only)
// gives it back whatever happens: the mode is the record's for its life, and the one the
// path had before comes back at its end, or earlier where the test looks at the files
// after the run.
#pragma once

#include <string>

struct ScopedMode {
    // Gives path the mode (as chmod takes it); throws when it cannot.
    ScopedMode(std::string path, unsigned mode);
    ~ScopedMode();
    ScopedMode(const ScopedMode&) = delete;
    ScopedMode& operator=(const ScopedMode&) = delete;

    // Whether the mode stops this user: every access that the owner's bits now deny is
    // refused. The superuser, whom permission bits do not stop, is told by false.
    bool Bites() const;
    // The mode from before, now; the end of the record then changes nothing more.
    void Restore();

    std::string path;
    unsigned mode;
    unsigned mode_before;
    bool restored = false;
};
