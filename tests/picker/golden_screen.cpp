/*
 * Turns a screen into one text and compares it byte for byte with a stored file. The text is built
 * top down: glyph rows, then on request the attribute legend and grid, then the cursor line.
 * Depending on the environment, that text either replaces the file or is checked against it.
 * Splitting into lines serves just the failure report, which names the first line that differs.
 */
#include "tests/picker/golden_screen.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

#include "platform/text/codepage.h"

#ifndef QUILO_GOLDEN_DIR
#error "QUILO_GOLDEN_DIR names the folder of the golden files"
#endif

namespace {

const std::string kLetters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";

// Two digits from the low eight bits: 0x1E gives "1E".
std::string Hex(int value) {
    const char* digits = "0123456789ABCDEF";
    return {digits[(value >> 4) & 0xF], digits[value & 0xF]};
}

// Row 1 on line 1: the glyphs, without the blanks at the end of the row.
std::string TextLayer(const DriverScreen& screen) {
    std::string out;
    for (const std::string& row : screen.rows) {
        std::string glyphs = Cp437ToUtf8(row);
        // For a row of blanks the search gives npos, and npos + 1 wraps to 0, so the whole row is
        // erased and an empty line remains.
        glyphs.erase(glyphs.find_last_not_of(' ') + 1);
        out += glyphs + "\n";
    }
    return out;
}

// A letter a cell, by the order of the attribute values, so that one new colour renames
// no other.
std::string AttributeLayer(const DriverScreen& screen) {
    std::map<int, char> letter;
    const int rows = static_cast<int>(screen.rows.size());
    const int columns = rows > 0 ? static_cast<int>(screen.rows[0].size()) : 0;
    for (int row = 1; row <= rows; ++row)
        for (int column = 1; column <= columns; ++column) letter[screen.Attr(column, row)] = '?';
    // The map is sorted by value, so attributes 07, 1E and 71 give "attributes a=07 b=1E c=71".
    std::string out = "attributes";
    std::size_t next = 0;
    for (auto& [value, shown] : letter) {
        // There are 52 letters; from the 53rd value on, each shows as '?'.
        shown = next < kLetters.size() ? kLetters[next++] : '?';
        out += std::string(" ") + shown + "=" + Hex(value);
    }
    out += "\n";
    for (int row = 1; row <= rows; ++row) {
        for (int column = 1; column <= columns; ++column) out += letter[screen.Attr(column, row)];
        out += "\n";
    }
    return out;
}

// A last line without a line feed still counts, while a final line feed adds no empty line: "a\nb"
// and "a\nb\n" both give two.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

}  // namespace

void ExpectGoldenScreen(const DriverScreen& screen, const std::string& name, GoldenLayers layers) {
    std::string shown = TextLayer(screen);
    if (layers == GoldenLayers::kTextAndAttributes) shown += AttributeLayer(screen);
    shown += "cursor " + screen.cursor + "\n";

    const std::string path = std::string(QUILO_GOLDEN_DIR) + "/" + name + ".txt";
    const char* update = std::getenv("QUILO_UPDATE_GOLDEN");
    // Just the exact value "1" writes; unset or "0" compares.
    if (update != nullptr && std::string(update) == "1") {
        WriteFileBytes(path, shown);
        std::printf("wrote %s\n", path.c_str());
        return;
    }
    // ASSERT_TRUE leaves this function alone; the calling test goes on.
    ASSERT_TRUE(PathExists(path)) << "no golden file " << path
                                  << "; QUILO_UPDATE_GOLDEN=1 writes it from this run:\n"
                                  << shown;
    const std::string golden = ReadFileBytes(path);
    if (golden == shown) return;
    std::vector<std::string> golden_lines = Lines(golden), shown_lines = Lines(shown);
    std::size_t line = 0;
    // If one text is the start of the other, this stops at the shorter one's end, which is then
    // reported as "(none)".
    while (line < golden_lines.size() && line < shown_lines.size() &&
           golden_lines[line] == shown_lines[line])
        ++line;
    auto at = [line](const std::vector<std::string>& lines) {
        return line < lines.size() ? "[" + lines[line] + "]" : std::string("(none)");
    };
    ADD_FAILURE() << "the screen differs from " << path << " first at line " << line + 1
                  << ":\n  golden: " << at(golden_lines) << "\n  screen: " << at(shown_lines)
                  << "\nThe whole screen (QUILO_UPDATE_GOLDEN=1 writes it to the file):\n"
                  << shown;
}
