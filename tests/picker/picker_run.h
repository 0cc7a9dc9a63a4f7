// Key scripts through the whole picker window, and what its screen shows.
#pragma once

#include <string>
#include <vector>

#include "tests/picker/driver_run.h"

// The pop-up's picker: frame 1..80 x 5..18, list area 2..79 x 6..17, W = 77, P = 11.
constexpr int kFirstRow = 6;
constexpr int kLastRow = 17;
constexpr int kWindowAttr = 0x17;
constexpr int kBarAttr = 0x07;
inline const std::string kBlankWidth(77, ' ');

class PickerTest : public DriverTest {
protected:
    DriverOutcome Picker(const std::string& keys, const std::string& file = "QUILO.TAG") {
        return Run({"picker", dir / file, "FIDO.AREA"}, keys);
    }
};

// 30 entries of the search and filter tests; "cat" in four letter cases at 1, 3 and 25, and
// in a deleted entry at 8.
inline std::vector<std::string> CatTaglines() {
    std::vector<std::string> lines = NumberedTaglines(30);
    lines[0] = "The cat sat";
    lines[2] = "A CAT again";
    lines[7] = "*Deleted* Cat";
    lines[24] = "concatenate";
    return lines;
}

inline std::string Counter(const DriverScreen& screen) { return screen.Cells(2, 5, 9); }

// The list row as shown: the first characters of the tagline, padded to W.
inline std::string Shown(const std::string& text) {
    std::string row = text.substr(0, 77);
    row.resize(77, ' ');
    return row;
}

inline int BarRow(const DriverScreen& screen) {
    int found = 0;
    for (int row = kFirstRow; row <= kLastRow; ++row)
        if (screen.Attr(2, row) == kBarAttr && screen.Attr(78, row) == kBarAttr) found = row;
    return found;
}
