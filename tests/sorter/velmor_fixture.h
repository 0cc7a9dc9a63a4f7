// A current directory of its own for each velmor run as a black box.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/program_run.h"

// The tests put this in front of the output they expect, so it must match the program byte for
// byte, line feed included.
inline const std::string kBanner = "VELMOR V1.0 - tagline file sorter\n";

class VelmorDirectoryTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object per test, so tests never share this directory, but
    // several Run calls inside one test do.
    TempDir dir;

    RunResult Run(const std::vector<std::string>& args) {
        ProgramRun run;
        run.cwd = dir.path;
        run.args = args;
        return RunProgram(BuiltProgram("velmor"), run);
    }
    void Write(const std::string& name, const std::string& bytes) {
        WriteFileBytes(dir / name, bytes);
    }
    std::string Read(const std::string& name) { return ReadFileBytes(dir / name); }
    std::vector<std::string> Entries() { return ListDirectory(dir.path); }
};
