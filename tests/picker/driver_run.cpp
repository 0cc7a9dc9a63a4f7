/*
 * Runs the picker driver on a key script and turns the screen dump it leaves into strings that a
 * test can index. SetUp puts the driver and its settings file into the test's temporary directory;
 * Run starts it there with the keys as standard input, then cuts the dump into text rows,
 * attribute rows and the cursor line. Cells and Attr read the result with columns and rows counted
 * from 1.
 */
#include "tests/picker/driver_run.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

std::string Times(const std::string& keys, int count) {
    std::string all;
    for (int i = 0; i < count; ++i) all += keys;
    return all;
}

std::string DriverScreen::Cells(int column, int row, int count) const {
    return Row(row).substr(static_cast<std::size_t>(column - 1), static_cast<std::size_t>(count));
}

// A cell takes two hex digits, so column 3 starts at offset 4, and the digits "07" give 7.
int DriverScreen::Attr(int column, int row) const {
    std::string hex = attributes.at(static_cast<std::size_t>(row - 1))
                          .substr(static_cast<std::size_t>((column - 1) * 2), 2);
    return static_cast<int>(std::strtol(hex.c_str(), nullptr, 16));
}

void DriverTest::SetUp() {
    CopyPrograms(dir.path, {"picker_driver"});
    WriteIni({});
}

void DriverTest::WriteIni(const std::vector<std::string>& settings) {
    std::vector<std::string> lines{"[Settings]"};
    lines.insert(lines.end(), settings.begin(), settings.end());
    WriteFileBytes(dir / "QUILO.INI", CrLfLines(lines));
}

void DriverTest::WriteTags(const std::string& name, const std::vector<std::string>& lines) {
    WriteFileBytes(dir / name, CrLfLines(lines));
}

DriverOutcome DriverTest::Run(const std::vector<std::string>& args, const std::string& keys,
                              const std::vector<std::pair<std::string, std::string>>& env) {
    ProgramRun run;
    run.args = args;
    run.input = keys;
    run.cwd = dir.path;
    run.env = env;
    run.env.emplace_back("PICKER_SCREEN_DUMP", dir / "screen.dump");
    run.timeout_seconds = 30;
    DriverOutcome outcome;
    outcome.run = RunProgram(dir / "picker_driver", run);
    // Fixed rows after the size line: a tagline may show an LF as a character.
    std::string dump = ReadFileBytes(dir / "screen.dump");
    // These sizes hold when the dump has no size line, so the padding below still gives a full
    // screen.
    std::size_t columns = 80, rows = 25;
    const std::size_t size_end = dump.find('\n');
    if (size_end != std::string::npos) {
        std::sscanf(dump.substr(0, size_end).c_str(), "%zu %zu", &columns, &rows);
        dump.erase(0, size_end + 1);
    }
    // One separator byte follows each row and is not copied. At 80 by 25 a text row takes 81 bytes
    // and an attribute row 161, so the cursor line starts at 25 * 242 = 6050; a shorter dump is
    // not cut at all.
    const std::size_t row_bytes = columns + 1, attribute_bytes = 2 * columns + 1;
    if (size_end != std::string::npos && dump.size() >= rows * (row_bytes + attribute_bytes)) {
        for (std::size_t row = 0; row < rows; ++row)
            outcome.screen.rows.push_back(dump.substr(row * row_bytes, columns));
        for (std::size_t row = 0; row < rows; ++row)
            outcome.screen.attributes.push_back(
                dump.substr(rows * row_bytes + row * attribute_bytes, 2 * columns));
        std::string rest = dump.substr(rows * (row_bytes + attribute_bytes));
        outcome.screen.cursor = rest.substr(0, rest.find('\n'));
    }
    EXPECT_EQ(outcome.screen.rows.size(), rows) << "no screen dump; output:\n" << outcome.run.out;
    EXPECT_EQ(outcome.screen.attributes.size(), rows);
    // The checks above let the test go on, so missing rows are filled in; without them a later Row
    // or Attr would throw.
    if (outcome.screen.rows.size() < rows) outcome.screen.rows.resize(rows, std::string(columns, ' '));
    if (outcome.screen.attributes.size() < rows)
        outcome.screen.attributes.resize(rows, std::string(2 * columns, '0'));
    return outcome;
}

std::vector<std::string> NumberedTaglines(int count) {
    std::vector<std::string> lines;
    for (int i = 1; i <= count; ++i) lines.push_back("Tagline " + std::to_string(i));
    return lines;
}

// Only a match at the start of a line counts, and the first such line wins.
std::string OutputValue(const std::string& out, const std::string& prefix) {
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line))
        if (line.rfind(prefix, 0) == 0) return line.substr(prefix.size());
    return "";
}
