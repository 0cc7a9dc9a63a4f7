// What a lookup finds: the INI syntax, the letter case of names, first-wins, the line ends.
#include <string>
#include <vector>

#include "tests/settings/ini_fixture.h"

namespace {

// One row is a whole file and one lookup in it, so the rows do not depend on each other. The name
// is what a failing row prints.
struct ReadCase {
    const char* name;
    std::string file;
    // The section and key are plain pointers. A row that passes c_str() therefore needs its string
    // to outlive the table, which is why the long names are locals declared before it.
    const char* section;
    const char* key;
    std::string expected;  // "<none>" when the default comes back
};

using IniReadTest = IniFileTest;

TEST_F(IniReadTest, FindsWhatTheSyntaxSays) {
    // 300 characters exceed the 255 of a text, so the rows that use it expect the first 255.
    const std::string long_value(300, 'v');
    // The = is character 261 of this line, past the 255 that are searched. The line then counts as
    // one without =, like "junk": it answers to the empty key with an empty value.
    const std::string long_key_line = std::string(260, 'k') + "=late";
    // With this key the line is 200 + 1 + 300 = 501 characters long, yet 255 characters of value
    // come back. The limit holds for the value by itself and not for key and value together.
    const std::string long_key(200, 'k');
    // "[" + 254 characters + "]" is cut to 255 characters and so loses its "]".
    const std::string long_section(254, 's');
    // Letters outside ASCII are written as single code page bytes. A literal is split after \x1a
    // where a hex digit follows, because "\x1aB" would be read as one longer escape. In the
    // first-wins rows a lookup ends with the first section of that name: B=3 under the second [s]
    // is not found, although the first [S] has no B.
    const ReadCase cases[] = {
        {"names fold, value keeps case", "[Settings]\r\nMaxTagLines=500x\r\n", "settings", "maxtaglines", "500x"},
        {"blank before = belongs to key", "[S]\r\nKey = Value\r\n", "S", "Key ", " Value"},
        {"key without its blank misses", "[S]\r\nKey = Value\r\n", "S", "Key", "<none>"},
        {"later = belong to value", "[S]\r\nA=b=c\r\n", "S", "A", "b=c"},
        {"empty value", "[S]\r\nA=\r\n", "S", "A", ""},
        {"text after ] ignored", "[Echo] ; areas\r\nFIDO=F.TAG\r\n", "Echo", "FIDO", "F.TAG"},
        {"blank inside brackets counts", "[ Echo]\r\nA=1\r\n", "Echo", "A", "<none>"},
        {"blank inside brackets found as spelled", "[ Echo]\r\nA=1\r\n", " Echo", "A", "1"},
        {"header without ] matches nothing", "[Echo\r\nA=1\r\n", "Echo", "A", "<none>"},
        {"header without ] still ends the section", "[S]\r\nA=1\r\n[Echo\r\nB=2\r\n", "S", "B", "<none>"},
        {"header without ] matches nothing, not even a name cut without its ]",
         "[" + long_section + "\r\nA=1\r\n", long_section.c_str(), "A", "<none>"},
        {"indented header is an entry", "[S]\r\n [T]\r\nA=1\r\n", "T", "A", "<none>"},
        {"indented header line stays in the section", "[S]\r\n [T]=x\r\n", "S", " [T]", "x"},
        {"comment never matches", "[S]\r\n;A=1\r\nA=2\r\n", "S", ";A", "<none>"},
        {"comment skipped for the real key", "[S]\r\n;A=1\r\nA=2\r\n", "S", "A", "2"},
        {"line before first header never found", "A=0\r\n[S]\r\nB=1\r\n", "S", "A", "<none>"},
        {"first section of a name wins", "[S]\r\nA=1\r\n[s]\r\nA=2\r\nB=3\r\n", "S", "B", "<none>"},
        {"first key of a name wins", "[S]\r\nA=1\r\na=2\r\n", "S", "A", "1"},
        {"key of the next section not seen", "[S]\r\n[T]\r\nA=1\r\n", "S", "A", "<none>"},
        {"line without = has the empty key", "[S]\r\njunk\r\n", "S", "", ""},
        {"header has no key", "[S]\r\n", "S", "", "<none>"},
        {"line of blanks is an entry", "[S]\r\n   \r\nA=1\r\n", "S", "   ", "<none>"},
        {"LF alone ends lines", "[S]\nA=1\nB=2\n", "S", "B", "2"},
        {"last line without line end", "[S]\r\nA=1\r\nB=2", "S", "B", "2"},
        {"CR alone ends lines", "[S]\rA=1\rB=2\r", "S", "B", "2"},
        {"CR inside a line ends it", "[S]\r\nA=1\r2\r\n", "S", "A", "1"},
        {"empty lines carry nothing", "\r\n\r\n[S]\r\n\r\nA=1\r\n\r\n", "S", "A", "1"},
        {"Ctrl-Z ends the file", "[S]\r\nA=1\r\n\x1a" "B=2\r\n", "S", "B", "<none>"},
        {"Ctrl-Z inside a line", "[S]\r\nA=1\x1a" "23\r\n", "S", "A", "1"},
        {"ae folds to AE", "[\x91]\r\nA=1\r\n", "\x92", "A", "1"},
        {"o-stroke folds", "[S]\r\n\x9b=1\r\n", "S", "\x9d", "1"},
        {"a-ring folds", "[S]\r\n\x86=1\r\n", "S", "\x8f", "1"},
        {"capital does not fold down", "[S]\r\n\x92=1\r\n", "S", "\x91", "1"},
        {"other high letters do not fold", "[S]\r\n\x84=1\r\n", "S", "\x8e", "<none>"},
        {"long value cut to a text", "[S]\r\nA=" + long_value + "\r\n", "S", "A", std::string(255, 'v')},
        {"a whole text behind a long key", "[S]\r\n" + std::string(200, 'k') + "=" + long_value + "\r\n", "S",
         long_key.c_str(), std::string(255, 'v')},
        {"= beyond 255 characters is not seen", "[S]\r\n" + long_key_line + "\r\n", "S", "", std::string()},
    };
    for (const ReadCase& test : cases) {
        WriteIni(test.file);
        // Without the release the store would go on answering from the file of the previous row,
        // as FileSelectionByNamePart shows for a file rewritten behind its back.
        ReleaseIniCache(store);
        EXPECT_EQ(Read(test.section, test.key).Str(), test.expected) << test.name;
    }
}

// The empty third line puts two line ends side by side just before B=2, so a form whose line ends
// are paired wrongly can show up in the lookup of B.
TEST_F(IniReadTest, EveryFormOfLineEndsReadsAlike) {
    for (const LineEndForm& form : LineEndForms({"[S]", "A=1", "", "B=2"})) {
        WriteIni(form.bytes);
        ReleaseIniCache(store);
        EXPECT_EQ(Read("S", "A").Str(), "1") << form.label;
        EXPECT_EQ(Read("S", "B").Str(), "2") << form.label;
    }
}

TEST_F(IniReadTest, MissingFileGivesDefaultsAndLengths) {
    Text value;
    // The result is the length of the text handed back, and the default counts like a stored
    // value: "dflt" gives 4. A caller cannot tell from it whether the entry was there.
    EXPECT_EQ(ReadIniString(store, File(), "S", "A", value, "dflt"), 4);
    EXPECT_EQ(value.Str(), "dflt");
    WriteIni("[S]\r\nA=12345\r\n");
    // The first read was made before the file existed. The release makes the next one look at the
    // disk again.
    ReleaseIniCache(store);
    EXPECT_EQ(ReadIniString(store, File(), "S", "A", value, "dflt"), 5);
}

// A file without a single entry holds nothing to write back. The commit still succeeds with 0,
// leaves no content in the settings file, and keeps the old bytes, mixed line ends included, in
// the backup.
TEST_F(IniReadTest, FileOfEmptyLinesIsLikeNone) {
    WriteIni("\r\n\n\r\n");
    EXPECT_EQ(Read("S", "A").Str(), "<none>");
    EXPECT_EQ(Commit(), 0);
    EXPECT_EQ(ReadIni(), "");
    EXPECT_EQ(ReadFileBytes(Bak()), "\r\n\n\r\n");
}

// The name part selects the file: its case and extension do not count, and the file is read
// once; another name part drops the cache without writing it.
TEST_F(IniReadTest, FileSelectionByNamePart) {
    WriteIni("[S]\r\nA=1\r\n");
    EXPECT_EQ(Read("S", "A").Str(), "1");
    // The file changes on disk with no release, so the old answer "1" below can only come from the
    // cache.
    WriteIni("[S]\r\nA=2\r\n");
    Text value;
    ReadIniString(store, Text(directory.path + "/quilo.cfg"), "S", "A", value, "");
    EXPECT_EQ(value.Str(), "1") << "same name part: the cache answers";

    // This change is never committed. It exists only in the cache, which the lookup in the other
    // file then drops.
    Write("S", "A", "changed");
    WriteFileBytes(directory / "OTHER.INI", "[S]\r\nA=other\r\n");
    // The name has no extension and is in lower case, but it still reaches OTHER.INI.
    ReadIniString(store, Text(directory.path + "/other"), "S", "A", value, "");
    EXPECT_EQ(value.Str(), "other");
    EXPECT_EQ(ReadIni(), "[S]\r\nA=2\r\n") << "the dropped cache is not written";
    EXPECT_EQ(Read("S", "A").Str(), "2") << "coming back reads the file again";
}

// Host names are longer than DOS's: the whole name part selects the file, so two names that
// share their first eight characters are two files. A name whose files would not fit a text
// is no file: reads give their defaults and writes change nothing.
TEST_F(IniReadTest, LongNamesSelectTheirOwnFileAndTooLongOnesNone) {
    WriteFileBytes(directory / "SETTINGS-ONE.INI", "[S]\r\nA=one\r\n");
    WriteFileBytes(directory / "SETTINGS-TWO.INI", "[S]\r\nA=two\r\n");
    const std::string base = directory.path + "/";
    // With a base of 30 characters, for instance, this makes 255 - 30 - 4 = 221 times n, and 30 +
    // 221 + 4 is 255 again, the longest path a text can hold.
    const std::string fits = base + std::string(255 - base.size() - 4, 'n');  // + ".INI": 255
    // At 252 characters this name fits a text by itself. It is refused because ".INI" would bring
    // it to 256.
    const std::string too_long = fits + "n";
    WriteFileBytes(fits + ".INI", "[S]\r\nA=longest\r\n");
    struct Case {
        std::string file, expected;
    } cases[] = {
        {base + "settings-one", "one"},
        {base + "settings-two.cfg", "two"},
        {base + "Settings-One", "one"},
        {fits, "longest"},
        {too_long, "dflt"},
    };
    // No release is needed between these rows, because each has another name part than the row
    // before it and so makes the store change files.
    for (const Case& c : cases) {
        Text value;
        ReadIniString(store, Text(c.file), "S", "A", value, "dflt");
        EXPECT_EQ(value.Str(), c.expected) << c.file;
    }
    // The listing is taken before the refused calls, so a file created by either of them would
    // show as a difference.
    const std::vector<std::string> before = ListDirectory(directory.path);
    EXPECT_EQ(WriteIniString(store, Text(too_long), "S", "A", "x"), -1);
    // Three times NILL is the commit, which gives 0 when it succeeds. For a name that is no file
    // it gives -1, the same result as a plain change.
    EXPECT_EQ(WriteIniString(store, Text(too_long), "NILL", "NILL", "NILL"), -1);
    EXPECT_EQ(ListDirectory(directory.path), before);
    // The store keeps the file it held: the refused name took nothing from it.
    Text value;
    ReadIniString(store, Text(fits), "S", "A", value, "dflt");
    EXPECT_EQ(value.Str(), "longest");
}

TEST(IniUpperCaseTest, OnlyLettersAndThreeCodePageLetters) {
    // The counter is an int because a char could not hold 256, and the loop would never end.
    for (int c = 0; c < 256; ++c) {
        char folded = IniUpperCase(static_cast<char>(c));
        int expected = c;
        // Small and capital ASCII letters lie 32 apart: 'a' is 97 and becomes 65, 'A'.
        if (c >= 'a' && c <= 'z') expected = c - 32;
        if (c == 0x91) expected = 0x92;
        if (c == 0x9B) expected = 0x9D;
        if (c == 0x86) expected = 0x8F;
        // Where char is signed, the byte 0x92 would compare as -110 instead of 146, hence the
        // cast.
        EXPECT_EQ(static_cast<unsigned char>(folded), expected) << "character " << c;
    }
}

}  // namespace
