// Key scripts for the picker's parts: the test driver runs in a temporary program directory
// with QUILO.INI beside it, its keys come from standard input (headless mode), and the screen
// it left at its end comes back for assertions.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/key_script.h"
#include "tests/support/program_run.h"

std::string Times(const std::string& keys, int count);

// The screen the driver left: 25 rows of 80 code page 437 bytes (more on a larger screen) and
// their attributes.
struct DriverScreen {
    std::vector<std::string> rows;
    std::vector<std::string> attributes;  // two hex digits a cell
    std::string cursor;                   // "column,row shape" of the BIOS cursor

    std::string Cells(int column, int row, int count) const;  // 1-based
    std::string Row(int row) const { return rows.at(static_cast<std::size_t>(row - 1)); }
    int Attr(int column, int row) const;
    bool operator==(const DriverScreen& other) const = default;
};

struct DriverOutcome {
    RunResult run;
    DriverScreen screen;
};

class DriverTest : public testing::Test {
protected:
    void SetUp() override;
    // Section "Settings" of QUILO.INI, one "Key=Value" a line.
    void WriteIni(const std::vector<std::string>& settings);
    void WriteTags(const std::string& name, const std::vector<std::string>& lines);
    std::string Bytes(const std::string& name) const { return ReadFileBytes(dir / name); }
    DriverOutcome Run(const std::vector<std::string>& args, const std::string& keys,
                      const std::vector<std::pair<std::string, std::string>>& env = {});

    TempDir dir;
};

// "Tagline 1" .. "Tagline n".
std::vector<std::string> NumberedTaglines(int count);
// The driver's output line that begins with prefix, without the prefix; "" when none.
std::string OutputValue(const std::string& out, const std::string& prefix);
