// Bytes from a terminal or from standard input, decoded into BIOS keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/terminal/key_decode.h"

namespace {

struct Case {
    std::string bytes;
    std::vector<KeyPress> keys;
};

std::string Show(const std::vector<KeyPress>& keys) {
    std::string text;
    char buffer[16];
    for (const KeyPress& key : keys) {
        std::snprintf(buffer, sizeof buffer, "%02X/%02X ", key.ascii, key.scan);
        text += buffer;
    }
    return text;
}

std::string Printable(const std::string& bytes) {
    std::string text;
    for (unsigned char c : bytes) {
        if (c == 0x1B) text += "ESC";
        else if (c < 0x20 || c >= 0x7F) text += "<" + std::to_string(c) + ">";
        else text += static_cast<char>(c);
    }
    return text;
}

// Every entry of the key table, each form on its own, by the BIOS scan codes themselves.
TEST(KeyDecodeTest, EverySequenceGivesItsBiosKey) {
    const Case cases[] = {
        {"\x1b[A", {{0, 0x48}}},      {"\x1bOA", {{0, 0x48}}},      {"\x1b[B", {{0, 0x50}}},
        {"\x1b[C", {{0, 0x4D}}},      {"\x1b[D", {{0, 0x4B}}},      {"\x1bOD", {{0, 0x4B}}},
        {"\x1b[H", {{0, 0x47}}},      {"\x1bOH", {{0, 0x47}}},      {"\x1b[1~", {{0, 0x47}}},
        {"\x1b[F", {{0, 0x4F}}},      {"\x1bOF", {{0, 0x4F}}},      {"\x1b[4~", {{0, 0x4F}}},
        {"\x1b[5~", {{0, 0x49}}},     {"\x1b[6~", {{0, 0x51}}},     {"\x1b[2~", {{0, 0x52}}},
        {"\x1b[3~", {{0, 0x53}}},     {"\x1bOP", {{0, 0x3B}}},      {"\x1b[11~", {{0, 0x3B}}},
        {"\x1b[[A", {{0, 0x3B}}},     {"\x1b[24~", {{0, 0x86}}},
        {"\x1b[1;5H", {{0, 0x77}}},   {"\x1b[1;5F", {{0, 0x75}}},   {"\x1b[1;5D", {{0, 0x73}}},
        {"\x1b[1;5C", {{0, 0x74}}},   {"\x1b[5;5~", {{0, 0x84}}},   {"\x1b[6;5~", {{0, 0x76}}},
        {"\x1bOd", {{0, 0x73}}},      {"\x1b[7^", {{0, 0x77}}},
        {"\x1bOB", {{0, 0x50}}},      {"\x1bOC", {{0, 0x4D}}},      {"\x1b[7~", {{0, 0x47}}},
        {"\x1b[8~", {{0, 0x4F}}},     {"\x1bOQ", {{0, 0x3C}}},      {"\x1b[12~", {{0, 0x3C}}},
        {"\x1b[[B", {{0, 0x3C}}},     {"\x1bOR", {{0, 0x3D}}},      {"\x1b[13~", {{0, 0x3D}}},
        {"\x1b[[C", {{0, 0x3D}}},     {"\x1bOS", {{0, 0x3E}}},      {"\x1b[14~", {{0, 0x3E}}},
        {"\x1b[[D", {{0, 0x3E}}},     {"\x1b[15~", {{0, 0x3F}}},    {"\x1b[[E", {{0, 0x3F}}},
        {"\x1b[17~", {{0, 0x40}}},    {"\x1b[18~", {{0, 0x41}}},    {"\x1b[19~", {{0, 0x42}}},
        {"\x1b[20~", {{0, 0x43}}},    {"\x1b[21~", {{0, 0x44}}},    {"\x1b[23~", {{0, 0x85}}},
        {"\x1b[8^", {{0, 0x75}}},     {"\x1bOc", {{0, 0x74}}},      {"\x1b[1;5A", {{0, 0x8D}}},
        {"\x1b[1;5B", {{0, 0x91}}},   {"\x1b[5^", {{0, 0x84}}},     {"\x1b[6^", {{0, 0x76}}},
        {"\x1b[Z", {{0, 0x0F}}},
        // Shift and Alt forms are the keys themselves; unknown sequences are no keys.
        {"\x1b[1;2A", {{0, 0x48}}},   {"\x1b[3;3~", {{0, 0x53}}},   {"\x1b[1;5P", {}},
        {"\x1b[99~", {}},             {"\x1b[?1;2c", {}},
        // Enter, Esc, Tab, Backspace and the control characters.
        {"\r", {{0x0D, 0x1C}}},       {"\n", {{0x0D, 0x1C}}},       {"\t", {{0x09, 0x0F}}},
        {"\x1b", {{0x1B, 0x01}}},     {"\x08", {{0x08, 0x0E}}},     {"\x7f", {{0x08, 0x0E}}},
        {"\x01", {{0x01, 0x1E}}},     {"\x1a", {{0x1A, 0x2C}}},     {std::string(1, '\0'), {}},
        // Printable characters with the US keyboard's scan codes.
        {"a", {{'a', 0x1E}}},         {"A", {{'A', 0x1E}}},         {" ", {{' ', 0x39}}},
        {"1", {{'1', 0x02}}},         {"~", {{'~', 0x29}}},         {"/", {{'/', 0x35}}},
        // UTF-8 in code page 437; what it lacks is "?".
        {"\xC3\xA9", {{0x82, 0}}},    {"\xE2\x96\xA0", {{0xFE, 0}}}, {"\xE2\x82\xAC", {{'?', 0}}},
        {"\xC3", {{'?', 0}}},         {"\xC3" "a", {{'?', 0}, {'a', 0x1E}}},
        {"\xFF", {{'?', 0}}},
        // Overlong forms and surrogates are no characters, as in the console's text.
        {"\xE0\x80\x80", {{'?', 0}}}, {"\xC0\xAF", {{'?', 0}, {'?', 0}}},
        {"\xED\xA0\x80", {{'?', 0}}}, {"\xF4\x90\x80\x80", {{'?', 0}}},
        // A lone ESC before other bytes, and runs of keys.
        {"\x1bx", {{0x1B, 0x01}, {'x', 0x2D}}},
        {"\x1b\x1b[A", {{0x1B, 0x01}, {0, 0x48}}},
        {"\x1bO", {{0x1B, 0x01}, {'O', 0x18}}},
        {"\x1b[\r", {{0x0D, 0x1C}}},
        {"ab\x1b[B\r", {{'a', 0x1E}, {'b', 0x30}, {0, 0x50}, {0x0D, 0x1C}}},
    };
    for (const Case& c : cases) {
        std::vector<KeyPress> keys = DecodeKeys(c.bytes);
        EXPECT_EQ(Show(keys), Show(c.keys)) << Printable(c.bytes);
    }
}

// Each printable character comes with the scan code of its key on the US keyboard, with and
// without Shift: the keys of each row, counted from the row's first key.
TEST(KeyDecodeTest, EveryPrintableCharacterHasTheScanCodeOfItsKey) {
    struct Row {
        std::string plain;
        std::string shifted;
        std::uint8_t first_scan;
    };
    const Row rows[] = {
        {"1234567890-=", "!@#$%^&*()_+", 0x02},
        {"qwertyuiop[]", "QWERTYUIOP{}", 0x10},
        {"asdfghjkl;'`", "ASDFGHJKL:\"~", 0x1E},
        {"\\zxcvbnm,./", "|ZXCVBNM<>?", 0x2B},
        {" ", " ", 0x39},
    };
    int found = 0;
    for (int c = 0x20; c <= 0x7E; ++c) {
        for (const Row& row : rows) {
            std::size_t key = row.plain.find(static_cast<char>(c));
            if (key == std::string::npos) key = row.shifted.find(static_cast<char>(c));
            if (key == std::string::npos) continue;
            const std::uint8_t scan = static_cast<std::uint8_t>(row.first_scan + key);
            const std::string bytes(1, static_cast<char>(c));
            EXPECT_EQ(Show(DecodeKeys(bytes)), Show({{static_cast<std::uint8_t>(c), scan}})) << bytes;
            ++found;
            break;
        }
    }
    EXPECT_EQ(found, 0x7E - 0x20 + 1) << "a printable character on no key of the rows";
}

TEST(KeyDecodeTest, OnATerminalEscBeforeAKeyIsAltAndItsOwnSequencesAreKeys) {
    // A terminal whose Up is ESC A and whose Page Down is ESC [ G.
    const std::vector<TerminalKeySequence> own{{"A", 0x48}, {"[G", 0x51}};
    const KeyDecoding terminal{true, &own};
    const Case cases[] = {
        // Alt with a letter, a digit, Enter, Backspace and Tab: ASCII 0 and the BIOS's codes.
        {"\x1bx", {{0, 0x2D}}},         {"\x1b" "d", {{0, 0x20}}},    {"\x1bX", {{0, 0x2D}}},
        {"\x1b" "1", {{0, 0x78}}},      {"\x1b" "0", {{0, 0x81}}},    {"\x1b\r", {{0, 0x1C}}},
        {"\x1b\x7f", {{0, 0x0E}}},      {"\x1b\t", {{0, 0xA5}}},      {"\x1bO", {{0, 0x18}}},
        // Alt with Esc and with a cursor key sent in its own sequence.
        {"\x1b\x1b", {{0, 0x01}}},      {"\x1b\x1b[A", {{0, 0x98}}}, {"\x1b\x1bOP", {{0, 0x68}}},
        // Only a lone ESC is Esc.
        {"\x1b", {{0x1B, 0x01}}},
        // The terminal's own sequences first, then the common ones.
        {"\x1b" "A", {{0, 0x48}}},      {"\x1b[G", {{0, 0x51}}},      {"\x1b[A", {{0, 0x48}}},
        {"\x1bOB", {{0, 0x50}}},
        // Alt with what the BIOS has no key for is no key; the next key is unharmed.
        {"\x1b\x01" "a", {{'a', 0x1E}}}, {"\x1b\xC3\xA9" "a", {{'a', 0x1E}}},
    };
    for (const Case& c : cases) {
        std::vector<KeyPress> keys = DecodeKeys(c.bytes, &terminal);
        EXPECT_EQ(Show(keys), Show(c.keys)) << Printable(c.bytes);
    }
}

// A terminal's own sequence beyond the common forms takes its bytes for as long as they still
// begin one: ESC b c is one key here, not Alt-b and then c.
TEST(KeyDecodeTest, ATerminalsOwnSequenceOfSeveralBytesIsOneKey) {
    const std::vector<TerminalKeySequence> own{{"bc", 0x3B}, {"xyz", 0x3C}};
    const KeyDecoding terminal{true, &own};
    const Case cases[] = {
        {"\x1b" "bc", {{0, 0x3B}}},
        {"\x1bxyz", {{0, 0x3C}}},
    };
    for (const Case& c : cases) {
        std::vector<KeyPress> keys = DecodeKeys(c.bytes, &terminal);
        EXPECT_EQ(Show(keys), Show(c.keys)) << Printable(c.bytes);
    }
}

}  // namespace
